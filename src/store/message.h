#pragma once
// The one seam every message box of the program goes through. The store never shows a window
// itself: the shell installs a responder that shows real boxes, tests install one that records
// the texts and answers from a script.
#include <QString>
#include <functional>

namespace qv {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
// Values follow the classic message-box answers (OK = 1, Cancel = 2, Yes = 6, No = 7).
enum class MsgAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct Message {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

using MessageResponder = std::function<MsgAnswer(const Message &)>;

// Shows a message through the current responder and returns the answer.
MsgAnswer ShowMessage(const QString &text, const QString &title, MsgIcon icon = MsgIcon::Information,
                      MsgButtons buttons = MsgButtons::Ok);
// Installs a responder; returns the previous one so a caller can put it back.
MessageResponder SetMessageResponder(MessageResponder responder);

} // namespace qv

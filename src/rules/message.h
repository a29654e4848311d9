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

// Which window shows a message: a standard message box, or the program's own message window
// (MsgFrm: large bold italic text, "&Yes" / "&OK" / "&No" buttons, optional second line).
enum class MsgWindow { Box, MsgFrm };

struct Message {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    MsgWindow window = MsgWindow::Box;
    int fontPoint = 18; // MsgFrm: size of the message line (callers may reduce it to 12)
    QString secondLine; // MsgFrm: the smaller line below the message
};

using MessageResponder = std::function<MsgAnswer(const Message &)>;

// Shows a message through the current responder and returns the answer.
MsgAnswer ShowMessage(const QString &text, const QString &title,
                      MsgIcon icon = MsgIcon::Information, MsgButtons buttons = MsgButtons::Ok);
// Installs a responder; returns the previous one so a caller can put it back.
MessageResponder SetMessageResponder(MessageResponder responder);
// Shows a fully described message (window kind, font size) through the current responder.
MsgAnswer ShowMessage(const Message &message);

// Notices: MsgFrm shown without waiting while work goes on ("Loading QV Project File..."), and
// closed when the work is done. They have their own responder, so they never take a scripted
// answer meant for a question. open = false closes the notice that is shown.
using NoticeResponder = std::function<void(const Message &notice, bool open)>;
void ShowNotice(const Message &notice);
void CloseNotice();
NoticeResponder SetNoticeResponder(NoticeResponder responder);

// Closes the notice when it goes out of scope (also on an early return).
class ScopedNotice {
public:
    explicit ScopedNotice(const QString &text);
    ~ScopedNotice() { CloseNotice(); }
    ScopedNotice(const ScopedNotice &) = delete;
    ScopedNotice &operator=(const ScopedNotice &) = delete;
};

} // namespace qv

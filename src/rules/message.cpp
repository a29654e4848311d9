/*
 * Sends messages and notices to two replaceable function objects kept in function-local statics. A
 * message always finds a responder, because the console one stands in until another is set.
 * Notices start with no responder and are dropped until one is installed.
 */
#include "rules/message.h"

#include <QTextStream>

namespace qv {
namespace {

// Without a window system the default answer is the first button; the text goes to stderr so
// batch commands still show what happened.
MsgAnswer ConsoleResponder(const Message &m)
{
    QTextStream err(stderr);
    // replace() changes a string in place, so it works on a copy of the const message's text.
    err << m.title << ": " << QString(m.text).replace(QLatin1String("\r\n"), QLatin1String("\n"))
        << Qt::endl;
    switch (m.buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    default:
        return MsgAnswer::Ok;
    }
}

MessageResponder &Responder()
{
    static MessageResponder responder = ConsoleResponder;
    return responder;
}

NoticeResponder &Notices()
{
    static NoticeResponder responder;
    return responder;
}

} // namespace

MsgAnswer ShowMessage(const Message &message)
{
    return Responder()(message);
}

void ShowNotice(const Message &notice)
{
    if (Notices())
        Notices()(notice, true);
}

void CloseNotice()
{
    if (Notices())
        Notices()(Message{}, false);
}

NoticeResponder SetNoticeResponder(NoticeResponder responder)
{
    // A moved-from std::function has an unspecified state, so the assignment below must follow
    // before anything calls it.
    NoticeResponder previous = std::move(Notices());
    Notices() = std::move(responder);
    return previous;
}

ScopedNotice::ScopedNotice(const QString &text)
{
    Message m;
    m.text = text;
    m.window = MsgWindow::MsgFrm;
    ShowNotice(m);
}

MsgAnswer ShowMessage(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons)
{
    Message m;
    m.text = text;
    m.title = title;
    m.icon = icon;
    m.buttons = buttons;
    return Responder()(m);
}

MessageResponder SetMessageResponder(MessageResponder responder)
{
    MessageResponder previous = std::move(Responder());
    // Calling an empty std::function throws, so an empty argument brings the console responder
    // back.
    Responder() = responder ? std::move(responder) : MessageResponder(ConsoleResponder);
    return previous;
}

} // namespace qv

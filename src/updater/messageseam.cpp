/*
 * Lets a replaceable function answer message boxes: showMessage calls the responder if one is set,
 * and otherwise opens a modal QMessageBox and waits for the user's choice.
 */
#include "messageseam.h"

namespace updater {
namespace {
MessageResponder &responder()
{
    // Created on first use and shared by both functions below.
    static MessageResponder current;
    return current;
}
} // namespace

void setMessageResponder(MessageResponder r)
{
    responder() = std::move(r);
}

QMessageBox::StandardButton showMessage(QWidget *parent, const Message &message)
{
    if (responder())
        return responder()(message);
    QMessageBox box(message.icon, message.title, message.text, message.buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace updater

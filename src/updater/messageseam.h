#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// Every message box of the downloader goes through showMessage(). Tests install a responder
// that records the texts and answers instead of a person.
namespace updater {

struct Message {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

using MessageResponder = std::function<QMessageBox::StandardButton(const Message &)>;

// An empty responder restores the real message box.
void setMessageResponder(MessageResponder responder);

QMessageBox::StandardButton showMessage(QWidget *parent, const Message &message);

} // namespace updater

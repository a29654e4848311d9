#pragma once
// The connection status of the office's shared lists in the main window's status bar. While the
// lists are on a server it asks, every few seconds and away from the window's thread, whether the
// server answers, and brings the connection back (or marks the lists unavailable) on its own.
#include <QLabel>
#include <QPointer>

class QThread;

namespace qv {

class SharedListsStatus : public QLabel {
    Q_OBJECT
public:
    explicit SharedListsStatus(QWidget *parent = nullptr);
    ~SharedListsStatus() override;
    // Shows the state of now (also after the options window changed where the lists are).
    void Refresh();
    // Asks the server now (the timer asks by itself).
    void CheckNow();

signals:
    void stateChanged();

private:
    void ProbeAnswered(const QString &reason);

    QPointer<QThread> probe_;
};

} // namespace qv

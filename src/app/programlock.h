#pragma once
// One program per program folder: the program holds a lock on the file QV2000.lock in AppPath
// while it runs, so a second start on the same folder leaves the working database alone. The lock
// is the system's own lock on the open file (flock): it ends with the process that holds it, a
// crash and a kill included, so what the file holds (the holder's process id, for people) never
// decides anything; an empty or damaged file, or one left by a program that no longer runs, is
// simply taken over. Beside the lock the first program listens on a local socket named after
// the folder, so a second start can ask it to bring its window to the front, or to open a project
// file (a double click on a project in the file manager while the program runs).
#include <QObject>
#include <memory>

class QLocalServer;

namespace qv {

class ProgramLock : public QObject {
    Q_OBJECT
public:
    explicit ProgramLock(const QString &appPath, QObject *parent = nullptr);
    ~ProgramLock() override;

    enum class Outcome {
        Acquired,       // this program now holds the folder (and listens for raise requests)
        HeldByAnother,  // a running program holds it
        FolderUnusable, // the lock file cannot be made or locked here: Error() says why
    };
    Outcome Acquire();
    QString Error() const { return error_; }
    // Asks the program holding the folder to bring its window to the front; true when it said so.
    bool AskHolderToRaise(int timeoutMs = 2000) const;
    // Asks the program holding the folder to open a project file (after its own save question);
    // true when it took the request.
    bool AskHolderToOpen(const QString &projectFile, int timeoutMs = 2000) const;

    static QString LockFilePath(const QString &appPath);
    static QString ServerName(const QString &appPath);

signals:
    // A second start asked for the window to come to the front.
    void raiseRequested();
    // A second start handed over a project file to open.
    void openRequested(const QString &projectFile);

private:
    void AnswerConnection();
    bool AskHolder(const QByteArray &request, int timeoutMs) const;

    Outcome Lock();

    QString appPath_;
    int fd_ = -1; // the locked lock file
    QString error_;
    QLocalServer *server_ = nullptr;
};

// Brings a top-level window to the front: shown, not minimised, raised and activated.
void BringWindowToFront(class QWidget *window);

} // namespace qv

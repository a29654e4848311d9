#pragma once
// The start of the program: the splash window frmIntroQV, the introduction window frmIntro with
// its "&Start Parvane" button, the stored settings read into the application state, and the main
// window with the main menu shown when the user starts work.
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;

namespace qv {

class ProgramLock;
class Shell;

// Loads the picture at path as the window's background when the file exists; otherwise nothing.
// Returns true when a picture was loaded.
bool LoadPictureIfPresent(QWidget *window, const QString &path);
// The picture at path, or a null pixmap when there is no such file (ErrorStep 40, then 50).
QPixmap PictureIfPresent(const QString &path);

// Reads every stored setting the program keeps a run-time copy of (user type, web site, colour,
// documents folder, user id, recent-file count, the three flags), writing back the values the
// start-up writes back. appPath must already be set.
void ReadUserTypeSetting();
void ReadWebSiteSetting();
void ReadStoredSettings();

class FrmIntroQV : public QWidget {
    Q_OBJECT
public:
    explicit FrmIntroQV(QWidget *parent = nullptr);
};

class FrmIntro : public QWidget {
    Q_OBJECT
public:
    explicit FrmIntro(QWidget *parent = nullptr);
    QPushButton *StartButton() const { return cmdStart_; }
    void ShowLabels(); // version, release date, user id

signals:
    void startPressed();

private:
    QLabel *lblVersion_;
    QLabel *lblRelease_;
    QLabel *lblUserId_;
    QPushButton *cmdStart_;
};

struct StartupOptions {
    QString appPath;
    QString projectFile;    // a project named on the command line, opened when work starts
    bool autoStart = false; // press "&Start Parvane" at once (benchmarks, screenshots)
};

class Startup : public QObject {
    Q_OBJECT
public:
    explicit Startup(StartupOptions options);
    ~Startup() override;
    // Steps from the splash window to the introduction window. False when start-up ended through
    // the fatal-error report, or when another program already runs on the same AppPath (it is
    // asked to open the project file given, or else to bring its window to the front; nothing
    // here touches the working database).
    bool Run();
    // The "&Start Parvane" button: load-last rule (or the command-line project), main window and
    // main menu shown, introduction window closed.
    void StartWork();
    FrmIntro *Intro() const { return intro_; }
    Shell *GetShell() const { return shell_.get(); }
    // The lock on AppPath held while the program runs (nullptr before Run or when refused).
    ProgramLock *Lock() const { return lock_.get(); }
    // True when Run found the program already running and handed the project file over to it.
    bool HandedOver() const { return handedOver_; }

signals:
    void workStarted();

private:
    StartupOptions options_;
    QPointer<FrmIntroQV> splash_;
    QPointer<FrmIntro> intro_;
    std::unique_ptr<ProgramLock> lock_;
    std::unique_ptr<Shell> shell_;
    bool handedOver_ = false;
};

} // namespace qv

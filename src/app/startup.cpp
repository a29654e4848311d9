#include "app/startup.h"
#include "app/focusstyle.h"
#include "app/icons.h"

#include "entry/appstate.h"
#include "app/fatalerror.h"
#include "app/frmmdi.h"
#include "app/navigate.h"
#include "app/programlock.h"
#include "app/projectsession.h"
#include "app/recoverykeeper.h"
#include "app/version.h"
#include "project/lifecycle.h"
#include "rules/message.h"
#include "db/moddb.h"
#include "office/sharedlists.h"
#include "project/projectfile.h"
#include "project/sectionmarks.h"
#include "db/settings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {
namespace {

void Centre(QWidget *w)
{
    if (const QScreen *s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

QColor ColourOfValue(long long v)
{
    if (v == 0)
        return {}; // the system's button-face colour
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace

QPixmap PictureIfPresent(const QString &path)
{
    ErrorStep = 40;
    if (!QFileInfo(path).isFile())
        return {};
    ErrorStep = 50;
    return QPixmap(path); // a file that is not a picture is skipped like a missing one
}

bool LoadPictureIfPresent(QWidget *window, const QString &path)
{
    if (!window)
        return false;
    const QPixmap picture = PictureIfPresent(path);
    if (picture.isNull())
        return false;
    QPalette p = window->palette();
    p.setBrush(QPalette::Window,
               QBrush(picture.scaled(window->size(), Qt::KeepAspectRatioByExpanding,
                                     Qt::SmoothTransformation)));
    window->setPalette(p);
    window->setAutoFillBackground(true);
    return true;
}

void ReadUserTypeSetting()
{
    App().userType = static_cast<int>(ReadSettingNumber(setting::kUserType));
    // Written back at once, so the key exists after the first run.
    WriteSettingNumber(setting::kUserType, App().userType);
}

void ReadWebSiteSetting()
{
    App().webSite = CurrentWebSite(ReadSettingText(setting::kWebSite));
    WriteSettingText(setting::kWebSite, App().webSite);
}

void ReadStoredSettings()
{
    const long long colour = ReadSettingNumber(setting::kScreenColorBack);
    App().screenBackColor = ColourOfValue(colour);
    WriteSettingNumber(setting::kScreenColorBack, colour);

    const QString docs = ReadSettingText(setting::kDocsPath);
    App().docsPath = docs == QLatin1String("NONE") || docs.isEmpty() ? App().appPath : docs;

    App().userId = ReadSettingText(setting::kUserId);
    if (App().userId.isEmpty()) {
        App().userId = MakeUserId();
        WriteSettingText(setting::kUserId, App().userId);
    }
    App().recentFileCount = static_cast<int>(ReadSettingNumber(setting::kRecentFileCount));
    App().loadLast = ReadSettingBool(setting::kLoadLast);
    App().doNotShowNoProjectOpenMsg = ReadSettingBool(setting::kDoNotShowNoProjectOpenMsg);
    App().allowAnalysis = ReadSettingBool(setting::kAllowAnalysis);
    App().highContrastFocus =
        ReadSettingBool(setting::kHighContrastFocus) || DesktopAsksHighContrast();
}

// ---- Windows ---------------------------------------------------------------------------------

FrmIntroQV::FrmIntroQV(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmIntroQV"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(360, 150);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(p);
    setCursor(Qt::WaitCursor);
    ErrorStep = 10;
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picIntro"));
    picture->setPixmap(ShellPixmap(QStringLiteral("app"), 56));
    picture->setAlignment(Qt::AlignCenter);
    auto *label = new QLabel(QStringLiteral("Loading Program..."), this);
    label->setObjectName(QStringLiteral("lblLoading"));
    QFont f = label->font();
    f.setPointSize(12);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(label);
    Centre(this);
}

FrmIntro::FrmIntro(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), lblVersion_(new QLabel(this)),
      lblRelease_(new QLabel(this)), lblUserId_(new QLabel(this)),
      cmdStart_(new QPushButton(QStringLiteral("&Start Parvane"), this))
{
    setObjectName(QStringLiteral("frmIntro"));
    setWindowTitle(QStringLiteral("Quillvale Parvane 2000"));
    setWindowIcon(ShellIcon(QStringLiteral("app")));
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));
    lblRelease_->setObjectName(QStringLiteral("lblRelease"));
    lblUserId_->setObjectName(QStringLiteral("lblUserId"));
    cmdStart_->setObjectName(QStringLiteral("cmdStart"));
    cmdStart_->setDefault(true);
    cmdStart_->setAutoDefault(true);
    cmdStart_->setMinimumHeight(34);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("picLogo"));
    logo->setPixmap(ShellPixmap(QStringLiteral("app"), 72));
    logo->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(QStringLiteral("Quillvale Parvane 2000"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    f.setPointSize(16);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto *subtitle = new QLabel(
        QStringLiteral("Guaranteed business loan application and processing forms"), this);
    subtitle->setAlignment(Qt::AlignCenter);
    for (QLabel *l : {lblVersion_, lblRelease_, lblUserId_}) {
        l->setAlignment(Qt::AlignCenter);
        l->setTextFormat(Qt::PlainText); // the user ID is as the user typed it
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(logo);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addSpacing(12);
    layout->addWidget(lblVersion_);
    layout->addWidget(lblRelease_);
    layout->addWidget(lblUserId_);
    layout->addSpacing(12);
    layout->addWidget(cmdStart_);
    setFixedSize(460, 360);
    connect(cmdStart_, &QPushButton::clicked, this, &FrmIntro::startPressed);
    // The default button: Enter starts, as in a dialog.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, cmdStart_, &QPushButton::click);
    cmdStart_->setFocus();
}

void FrmIntro::ShowLabels()
{
    lblVersion_->setText(VersionText());
    lblRelease_->setText(ReleaseText());
    lblUserId_->setText(QStringLiteral("User ID  # ") + App().userId);
}

// ---- The sequence ----------------------------------------------------------------------------

Startup::Startup(StartupOptions options) : options_(std::move(options)) {}

Startup::~Startup()
{
    delete splash_.data();
    delete intro_.data();
}

bool Startup::Run()
{
    // One program per program folder: a second start leaves the folder to the first.
    lock_ = std::make_unique<ProgramLock>(options_.appPath);
    switch (lock_->Acquire()) {
    case ProgramLock::Outcome::Acquired:
        break;
    case ProgramLock::Outcome::FolderUnusable:
        ShowMessage(
            QStringLiteral("QV Parvane 2000 cannot work in this program folder:\n\n") +
                QDir::toNativeSeparators(options_.appPath) +
                QStringLiteral("\n\nIts lock file %1 cannot be made: %2.\n\nThe program "
                               "folder must be a folder you can write to.")
                    .arg(QDir::toNativeSeparators(ProgramLock::LockFilePath(options_.appPath)),
                         lock_->Error()),
            QStringLiteral("QV Parvane 2000"), MsgIcon::Error);
        lock_.reset();
        return false;
    case ProgramLock::Outcome::HeldByAnother: {
        // A project to open (a double click in the file manager) goes to the running program.
        if (!options_.projectFile.isEmpty() && lock_->AskHolderToOpen(options_.projectFile)) {
            lock_.reset();
            handedOver_ = true;
            return false;
        }
        const bool raised = lock_->AskHolderToRaise();
        lock_.reset();
        ShowMessage(
            QStringLiteral("QV Parvane 2000 is already running from this program folder:\n\n") +
                QDir::toNativeSeparators(options_.appPath) +
                (raised ? QStringLiteral("\n\nIts window has been brought to the front.")
                        : QStringLiteral("\n\nSwitch to its window to go on working.")),
            QStringLiteral("QV Parvane 2000"), MsgIcon::Information);
        return false;
    }
    }
    connect(lock_.get(), &ProgramLock::raiseRequested, this, [this] {
        if (shell_)
            BringWindowToFront(shell_->MainWindow());
        else if (intro_)
            BringWindowToFront(intro_);
    });
    connect(lock_.get(), &ProgramLock::openRequested, this, [this](const QString &file) {
        if (!shell_) {
            options_.projectFile = file; // opened when work starts
            if (intro_)
                BringWindowToFront(intro_);
            return;
        }
        BringWindowToFront(shell_->MainWindow());
        shell_->OpenProjectFile(file);
    });
    // Splash window: user type, then the web site.
    splash_ = new FrmIntroQV;
    splash_->show();
    // Normally the splash window is gone long before these fire (they die with it).
    QTimer::singleShot(1000, splash_, [this] {
        if (intro_)
            intro_->show();
        splash_->show();
    });
    QTimer::singleShot(4000, splash_, [this] { splash_->close(); });
    ErrorStep = 20;
    ReadUserTypeSetting();
    App().appPath = options_.appPath;
    ReadWebSiteSetting();
    splash_->repaint();

    // Introduction window.
    intro_ = new FrmIntro;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ErrorStep = 30;
    LoadPictureIfPresent(intro_, App().appPath + QStringLiteral("/intro.gif"));
    App().currentScreen = -1;
    ErrorStep = 60;
    if (const auto failure = OpenProgramDatabases(App().appPath)) {
        QApplication::restoreOverrideCursor();
        ReportFatalError(*failure);
        return false;
    }
    ErrorStep = 150;
    InitUnusedFieldList();
    ErrorStep = 200;
    ReadStoredSettings();
    intro_->ShowLabels();
    ErrorStep = 210;
    // Deleted here and now (a deferred delete from before the event loop may never run): its two
    // timers go with it. A message shown while the databases opened runs an event loop of its
    // own, in which the splash window may already have closed and deleted itself.
    if (splash_) {
        splash_->close();
        delete splash_.data();
    }
    ErrorStep = 220;
    Centre(intro_);
    intro_->show();
    // The office server that did not answer: said once, over the introduction window; the status
    // bar shows the lists coming back.
    if (SharedListsUnavailable())
        ShowMessage(SharedListsUnavailableText(), QStringLiteral("Shared Lists Unavailable"),
                    MsgIcon::Warning);
    ErrorStep = 230;
    SavingRow = false;
    QApplication::restoreOverrideCursor();
    connect(intro_, &FrmIntro::startPressed, this, &Startup::StartWork);
    if (options_.autoStart)
        StartWork();
    return true;
}

void Startup::StartWork()
{
    if (shell_)
        return;
    // The main window and the main menu load first (both hidden until the menu is shown).
    shell_ = std::make_unique<Shell>();
    // Work the last run did not save comes first: with Yes it is the open project.
    const std::optional<RecoveryRecord> recovered =
        RecoveryKeeper::AskToRecover(App().appPath, shell_->Lifecycle());
    if (recovered) {
        // Nothing else opens: the recovered project is restored once the window shows, and the
        // main menu shown first already has it (no "No Project Open" question).
        shell_->SetCurrentProjectPath(recovered->projectPath);
    } else if (!options_.projectFile.isEmpty()) {
        shell_->Lifecycle().OpenProject(options_.projectFile);
    } else if (App().loadLast) {
        const LoadLastDecision d = LoadLastRule(ReadSettingText(RecentFileKey(1)));
        if (d.read) {
            shell_->Lifecycle().OpenProject(d.projectPath);
        } else if (!d.projectPath.isEmpty()) {
            // Drive A: is never read at start; the working database keeps the last run's rows.
            shell_->SetCurrentProjectPath(d.projectPath);
            shell_->SetCaption(shell_->Session().Project().Title());
            shell_->EnableProjectCommands(true);
            LoadSectionMarks();
        }
    }
    shell_->ShowSectionMarks();
    shell_->ShowMainWindow();
    if (recovered)
        shell_->Recovery().Recover(*recovered);
    if (intro_) {
        intro_->close();
        intro_->deleteLater();
    }
    emit workStarted();
}

} // namespace qv

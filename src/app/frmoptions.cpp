/*
 * Shows the program's options on four tabs and writes them back when OK is pressed. The
 * constructor fills the controls mostly from the run-time state in App(), while the shared-lists
 * tab reads the stored settings. Confirm then updates both the store and App(), in a fixed order
 * that stops at a documents folder that does not exist. A chosen colour waits in the shell's
 * sharedDialogColor until then. ConfirmSharedLists comes last and reopens the lists if their
 * location in use has changed.
 */
#include "app/frmoptions.h"

#include "entry/appstate.h"
#include "app/focusstyle.h"
#include "app/navigate.h"
#include "rules/message.h"
#include "db/settings.h"
#include "office/sharedlists.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv {
namespace {

QColor DialogChooser(const QColor &initial, QWidget *parent)
{
    // An invalid initial colour would give the dialog no useful start, so white stands in. A
    // cancelled dialog returns an invalid colour, which ChooseColour relies on.
    return QColorDialog::getColor(initial.isValid() ? initial : Qt::white, parent,
                                  QStringLiteral("Screen Background Color"));
}

ColorChooser &Chooser()
{
    // Holds the one chooser for the whole program. SetColorChooser can replace it, so the colour
    // can be picked without a dialog on the screen.
    static ColorChooser chooser = DialogChooser;
    return chooser;
}

// Black (colour value 0) means "no colour chosen".
bool IsChosen(const QColor &c)
{
    // An invalid colour is ruled out before its parts are read. Picking black in the dialog
    // therefore counts as no choice: it neither repaints the swatch nor gets stored by Confirm.
    return c.isValid() && ColorValueOf(c.red(), c.green(), c.blue()) != 0;
}

void Paint(QFrame *swatch, const QColor &c)
{
    // Without a valid colour the swatch shows the button colour of its own palette.
    const QColor shown = c.isValid() ? c : swatch->palette().color(QPalette::Button);
    swatch->setStyleSheet(
        QStringLiteral("QFrame { background: %1; border: 1px solid #555; }").arg(shown.name()));
    // Keeps the shown colour readable as a value, so nobody has to parse the style sheet.
    swatch->setProperty("colour", shown);
    // What the swatch shows, in words, for a screen reader.
    swatch->setAccessibleDescription(QStringLiteral("Red %1, green %2, blue %3")
                                         .arg(shown.red())
                                         .arg(shown.green())
                                         .arg(shown.blue()));
}

// A caption that names the control beside it (its buddy: Alt with the marked letter goes there).
QLabel *CaptionFor(const QString &caption, QWidget *control)
{
    auto *label = new QLabel(caption);
    // The marked letter works through the buddy; a plain label with "&" in its text would have no
    // target for it.
    label->setBuddy(control);
    return label;
}

} // namespace

ColorChooser SetColorChooser(ColorChooser chooser)
{
    ColorChooser previous = std::move(Chooser());
    // An empty chooser restores the dialog, so Chooser() can be called without a check.
    Chooser() = chooser ? std::move(chooser) : ColorChooser(DialogChooser);
    return previous;
}

FrmOptions::FrmOptions(Shell &shell, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), shell_(shell),
      tabs_(new QTabWidget(this)), swatch_(new QFrame(this)), txtDocsPath_(new QLineEdit(this)),
      cboRecentCount_(new QComboBox(this)), txtWebSite_(new QLineEdit(this)),
      chkLoadLast_(new QCheckBox(
          QStringLiteral("When application starts, &load project that was being used last time."),
          this)),
      chkNoProjectMsg_(
          new QCheckBox(QStringLiteral("Do not show &no project is open message."), this)),
      chkAllowAnalysis_(new QCheckBox(
          QStringLiteral("Allow Non-AGCY version to access &Analysis sections"), this)),
      chkHighContrast_(new QCheckBox(
          QStringLiteral("&High-contrast focus colors (dark red; a frame around long text boxes)"),
          this)),
      optListsLocal_(new QRadioButton(QStringLiteral("on this computer"), this)),
      optListsServer_(new QRadioButton(QStringLiteral("on a database server"), this)),
      txtListsHost_(new QLineEdit(this)), txtListsPort_(new QLineEdit(this)),
      txtListsDatabase_(new QLineEdit(this)), txtListsUser_(new QLineEdit(this))
{
    // The controls that Confirm reads are members created in the initializer list. The layouts
    // below move them from the dialog to their tabs, which changes their parent but not their
    // names.
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Application Properties"));
    tabs_->setObjectName(QStringLiteral("tabOptions"));
    swatch_->setObjectName(QStringLiteral("picColor"));
    txtDocsPath_->setObjectName(QStringLiteral("txtDocsPath"));
    cboRecentCount_->setObjectName(QStringLiteral("cboRecentFiles"));
    txtWebSite_->setObjectName(QStringLiteral("txtWebSite"));
    chkLoadLast_->setObjectName(QStringLiteral("chkLoadLast"));
    chkNoProjectMsg_->setObjectName(QStringLiteral("chkNoProjectMsg"));
    chkAllowAnalysis_->setObjectName(QStringLiteral("chkAllowAnalysis"));
    chkHighContrast_->setObjectName(QStringLiteral("chkHighContrast"));

    // "Color"
    auto *colour = new QWidget;
    auto *cl = new QGridLayout(colour);
    auto *chooseColour = new QPushButton(QStringLiteral("..."));
    chooseColour->setObjectName(QStringLiteral("cmdColor"));
    chooseColour->setFixedWidth(36);
    chooseColour->setAccessibleName(QStringLiteral("Screen Background Color"));
    swatch_->setFixedSize(120, 48);
    swatch_->setAccessibleName(QStringLiteral("Current Setting"));
    cl->addWidget(CaptionFor(QStringLiteral("Screen &Background Color"), chooseColour), 0, 0);
    cl->addWidget(chooseColour, 0, 1, Qt::AlignLeft);
    cl->addWidget(new QLabel(QStringLiteral(" Current Setting")), 1, 0);
    cl->addWidget(swatch_, 2, 0);
    cl->setRowStretch(3, 1);
    cl->setColumnStretch(2, 1);

    // "File Location"
    auto *files = new QWidget;
    auto *fl = new QGridLayout(files);
    auto *useDefault = new QPushButton(QStringLiteral("Default"));
    useDefault->setObjectName(QStringLiteral("cmdDefault"));
    fl->addWidget(CaptionFor(QStringLiteral("QV Parvane &documents path"), txtDocsPath_), 0, 0, 1,
                  2);
    fl->addWidget(txtDocsPath_, 1, 0);
    fl->addWidget(useDefault, 1, 1);
    fl->addWidget(CaptionFor(QStringLiteral("&Recent Files List Size"), cboRecentCount_), 2, 0, 1,
                  2);
    fl->addWidget(cboRecentCount_, 3, 0, Qt::AlignLeft);
    auto *webLabel = new QLabel(QStringLiteral("QV Parvane 2000 Web Site"));
    // The address is not offered on screen, but its box stays, because Confirm reads it back and
    // would otherwise have nothing to store.
    webLabel->hide();
    txtWebSite_->hide();
    fl->addWidget(webLabel, 4, 0);
    fl->addWidget(txtWebSite_, 5, 0);
    fl->setRowStretch(6, 1);
    txtDocsPath_->setMinimumWidth(320);
    // The list offers 1..9 only and cannot be typed over, so the count always stays in range.
    for (int i = 1; i <= kMaxRecentFiles; ++i)
        cboRecentCount_->addItem(QString::number(i));
    cboRecentCount_->setEditable(false);

    // "Miscellaneous"
    auto *misc = new QWidget;
    auto *ml = new QVBoxLayout(misc);
    ml->addWidget(chkLoadLast_);
    ml->addWidget(chkNoProjectMsg_);
    ml->addWidget(chkAllowAnalysis_);
    ml->addWidget(chkHighContrast_);
    ml->addStretch();

    tabs_->addTab(colour, QStringLiteral("&Color"));
    tabs_->addTab(files, QStringLiteral("&File Location"));
    tabs_->addTab(misc, QStringLiteral("&Miscellaneous"));
    tabs_->addTab(BuildSharedListsTab(), QStringLiteral("&Shared Lists"));
    // Opens on "File Location". Confirm uses the same index 1 to bring back the folder box, so the
    // order of the addTab calls matters to both.
    tabs_->setCurrentIndex(1);

    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Enter confirms, although Cancel stands above OK.
    ok->setDefault(true);
    auto *side = new QVBoxLayout;
    side->addWidget(cancel);
    side->addWidget(ok);
    side->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(side);
    // Must come after the tabs and layouts are filled, since the size hint depends on them. A
    // larger hint wins over 600 by 260, in each direction separately.
    setFixedSize(sizeHint().expandedTo(QSize(600, 260)));

    // Opening: the run-time copies, not the store.
    Paint(swatch_, App().screenBackColor);
    txtDocsPath_->setText(App().docsPath);
    txtWebSite_->setText(App().webSite);
    // The count is forced into range before it becomes an index: 0 counts as 1 and selects index
    // 0, and 12 counts as 9 and selects index 8.
    cboRecentCount_->setCurrentIndex(qBound(1, App().recentFileCount, kMaxRecentFiles) - 1);
    chkLoadLast_->setChecked(App().loadLast);
    chkNoProjectMsg_->setChecked(App().doNotShowNoProjectOpenMsg);
    chkAllowAnalysis_->setChecked(App().allowAnalysis);
    // Read from the store and not from App(), whose flag is also true when just the desktop asks
    // for high contrast. Showing that one would make OK save the desktop's wish as the user's own
    // choice.
    chkHighContrast_->setChecked(ReadSettingBool(setting::kHighContrastFocus));

    connect(chooseColour, &QPushButton::clicked, this, &FrmOptions::ChooseColour);
    connect(useDefault, &QPushButton::clicked, this, &FrmOptions::UseDefaultFolder);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &FrmOptions::Confirm);
    // F1: the page on these options.
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    // The dialog passes itself along, so the help can be shown in relation to it and not just to
    // the main window.
    connect(help, &QShortcut::activated, this,
            [this] { shell_.ShowHelp(QStringLiteral("options.html"), this); });
}

void FrmOptions::ChooseColour()
{
    // The dialog starts from the colour last picked in the shared dialog, which need not be the
    // one the swatch shows. Nothing reaches App() or the store before Confirm.
    const QColor chosen = Chooser()(shell_.sharedDialogColor, this);
    if (chosen.isValid())
        shell_.sharedDialogColor = chosen; // a cancelled dialog keeps its previous colour
    if (IsChosen(shell_.sharedDialogColor))
        Paint(swatch_, shell_.sharedDialogColor);
}

void FrmOptions::UseDefaultFolder()
{
    // Just fills in the box; the folder is checked and stored when OK is pressed, like a typed
    // one.
    txtDocsPath_->setText(App().appPath);
}

void FrmOptions::Confirm()
{
    // 1. The colour of the shared dialog, when one was chosen.
    if (IsChosen(shell_.sharedDialogColor)) {
        const QColor c = shell_.sharedDialogColor;
        // Set before step 2, which restyles the active screen. Steps 1 and 2 are also done before
        // the folder check, so a wrong folder keeps the dialog open with the new colour already
        // stored and the later options unwritten.
        App().screenBackColor = c;
        Paint(swatch_, c);
        WriteSettingNumber(setting::kScreenColorBack, ColorValueOf(c.red(), c.green(), c.blue()));
    }
    // 2. The active screen shows it at once.
    if (QWidget *screen = shell_.ActiveScreen())
        shell_.StyleScreen(screen, false);
    // 3. The documents folder must exist.
    const QString folder = txtDocsPath_->text();
    // An empty box fails this test too, as does the path of an ordinary file.
    if (!QFileInfo(folder).isDir()) {
        ShowMessage(QStringLiteral("Path does not exist."), QStringLiteral("Invalid Path"),
                    MsgIcon::Error);
        // The tab comes forward first, because a box on a hidden tab cannot show the focus.
        tabs_->setCurrentIndex(1);
        txtDocsPath_->setFocus();
        return;
    }
    // 4. Stored as typed; the run-time copy without a trailing separator.
    WriteSettingText(setting::kDocsPath, folder);
    QString docs = folder;
    // One separator of either kind is cut: "/data/docs/" becomes "/data/docs". The length test
    // keeps a lone "/" whole, since cutting it would leave an empty path.
    if (docs.size() > 1 && (docs.endsWith(QLatin1Char('\\')) || docs.endsWith(QLatin1Char('/'))))
        docs.chop(1);
    App().docsPath = docs;
    // 5. The recent-file list size.
    WriteSettingText(setting::kRecentFileCount, cboRecentCount_->currentText());
    // Read back as a number from the text just stored, so App() holds what a later read of the
    // setting gives. The menu refresh comes after it, to work with the new count.
    App().recentFileCount = static_cast<int>(ReadSettingNumber(setting::kRecentFileCount));
    shell_.RefreshRecentFileMenu();
    // 6. The web-site address.
    App().webSite = txtWebSite_->text();
    WriteSettingText(setting::kWebSite, App().webSite);
    // 7. The three flags.
    App().loadLast = chkLoadLast_->isChecked();
    App().doNotShowNoProjectOpenMsg = chkNoProjectMsg_->isChecked();
    App().allowAnalysis = chkAllowAnalysis_->isChecked();
    WriteSettingBool(setting::kLoadLast, App().loadLast);
    WriteSettingBool(setting::kDoNotShowNoProjectOpenMsg, App().doNotShowNoProjectOpenMsg);
    WriteSettingBool(setting::kAllowAnalysis, App().allowAnalysis);
    WriteSettingBool(setting::kHighContrastFocus, chkHighContrast_->isChecked());
    // The user's box and the desktop's wish are joined for this run alone; the store gets the box
    // by itself. Clearing the box therefore does not turn the colours off while the desktop asks
    // for them.
    App().highContrastFocus = chkHighContrast_->isChecked() || DesktopAsksHighContrast();
    // Where the shared lists live; a change takes effect at once.
    ConfirmSharedLists();
    // 8.
    accept();
}

QWidget *FrmOptions::BuildSharedListsTab()
{
    optListsLocal_->setObjectName(QStringLiteral("ssoptListsLocal"));
    optListsServer_->setObjectName(QStringLiteral("ssoptListsServer"));
    txtListsHost_->setObjectName(QStringLiteral("txtListsHost"));
    txtListsPort_->setObjectName(QStringLiteral("txtListsPort"));
    txtListsDatabase_->setObjectName(QStringLiteral("txtListsDatabase"));
    txtListsUser_->setObjectName(QStringLiteral("txtListsUser"));
    // Limits what can be typed to a port number, yet the box may stay empty. ConfirmSharedLists
    // then reads it as 0, which stands for "no port given".
    txtListsPort_->setValidator(new QIntValidator(1, 65535, txtListsPort_));
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    grid->addWidget(CaptionFor(QStringLiteral("Shared lists:"), optListsLocal_), 0, 0);
    grid->addWidget(optListsLocal_, 0, 1, 1, 2);
    grid->addWidget(optListsServer_, 1, 1, 1, 2);
    // The order here is the order on screen.
    const QList<QPair<QString, QLineEdit *>> boxes{
        {QStringLiteral("&Host:"), txtListsHost_},
        {QStringLiteral("&Port:"), txtListsPort_},
        {QStringLiteral("&Database:"), txtListsDatabase_},
        {QStringLiteral("&User:"), txtListsUser_}};
    // Rows 0 and 1 hold the option buttons. The boxes take rows 2 to 5, the note row 6, and the
    // empty row 7 takes up the spare height.
    int row = 2;
    for (const auto &[caption, box] : boxes) {
        auto *label = new QLabel(caption);
        label->setBuddy(box);
        grid->addWidget(label, row, 1);
        grid->addWidget(box, row++, 2);
    }
    auto *note =
        new QLabel(QStringLiteral("The password is never stored here: the server's password file "
                                  "(~/.pgpass) or service file supplies it. Empty boxes take "
                                  "PostgreSQL's own defaults."));
    note->setWordWrap(true);
    grid->addWidget(note, row++, 1, 1, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);

    const bool onServer = ReadSettingBool(setting::kSharedListsOnServer);
    (onServer ? optListsServer_ : optListsLocal_)->setChecked(true);
    // The boxes are filled even when the lists are on this computer, so a server entered earlier
    // is still there after switching back.
    const ServerLocation where = ServerLocationSetting();
    txtListsHost_->setText(where.host);
    // Port 0 shows as an empty box, the reverse of how an empty box is read.
    txtListsPort_->setText(where.port > 0 ? QString::number(where.port) : QString());
    txtListsDatabase_->setText(where.database);
    txtListsUser_->setText(where.user);
    // The server boxes can be edited just while the server button is on. They keep their text when
    // disabled, and ConfirmSharedLists still compares and stores it.
    auto enable = [this] {
        for (QLineEdit *box : {txtListsHost_, txtListsPort_, txtListsDatabase_, txtListsUser_})
            box->setEnabled(optListsServer_->isChecked());
    };
    // Called once by hand, because the button was set before the signal was connected.
    enable();
    // One connection is enough: choosing the local button switches the server button off, which
    // emits toggled as well.
    connect(optListsServer_, &QRadioButton::toggled, this, enable);
    return tab;
}

void FrmOptions::ConfirmSharedLists()
{
    const bool onServer = optListsServer_->isChecked();
    // Spaces around the entries are dropped, so they do not count as a change. An empty port gives
    // 0, because toInt returns 0 for text that is no number.
    const ServerLocation typed{
        txtListsHost_->text().trimmed(), txtListsPort_->text().trimmed().toInt(),
        txtListsDatabase_->text().trimmed(), txtListsUser_->text().trimmed()};
    const ServerLocation stored = ServerLocationSetting();
    const bool sameServer = typed.host == stored.host && typed.port == stored.port &&
                            typed.database == stored.database && typed.user == stored.user;
    // Read before the writes below, which replace the old value.
    const bool wasOnServer = ReadSettingBool(setting::kSharedListsOnServer);
    if (onServer == wasOnServer && sameServer)
        return; // nothing changed: the store and the open lists stay as they are
    // Written before the lists are reopened, because ReopenSharedLists gets no location from here,
    // just the program's folder.
    WriteSettingBool(setting::kSharedListsOnServer, onServer);
    WriteSettingText(setting::kSharedListsHost, typed.host);
    WriteSettingNumber(setting::kSharedListsPort, typed.port);
    WriteSettingText(setting::kSharedListsDatabase, typed.database);
    WriteSettingText(setting::kSharedListsUser, typed.user);
    // Lists that stay local do not depend on the address, so it is stored for later and the open
    // lists are left alone. Going on from here means that the place changed, or that the server in
    // use has a new address.
    if (onServer == wasOnServer && !onServer)
        return; // the server's address changed while the lists stay on this computer
    // A failure is a warning and no more: the new settings stay stored, and Confirm still closes
    // the dialog afterwards.
    if (const QString e = ReopenSharedLists(App().appPath); !e.isEmpty())
        ShowMessage(e, QStringLiteral("Shared Lists Unavailable"), MsgIcon::Warning);
}

} // namespace qv

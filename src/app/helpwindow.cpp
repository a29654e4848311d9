/*
 * Maps menu items and section screens to HTML help pages and shows them in one shared window. A
 * section or regulation index becomes a file name, HelpFilePath turns that into a path, and Open
 * passes the path to ShowPage on the window that Instance keeps. The page lookup needs no window,
 * so a path can be worked out without opening one.
 */
#include "app/helpwindow.h"

#include "entry/appstate.h"
#include "entry/sections.h"
#include "db/programfolders.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QShortcut>
#include <QToolBar>
#include <QUrl>

namespace qv {

QString RegulationHelpFile(int index)
{
    // An index outside 1 to 3 gives an empty name, so ShowRegulation then asks HelpFilePath for
    // "help/" with no page after it.
    switch (index) {
    case 1:
        return QStringLiteral("6150.html");
    case 2:
        return QStringLiteral("6150b.html");
    case 3:
        return QStringLiteral("6173.html");
    default:
        return {};
    }
}

QString SectionHelpFile(int sectionIndex)
{
    // The single sections are matched before the group ranges below, so a section with its own
    // page keeps it even if its number lies inside a range.
    switch (sectionIndex) {
    case kSecProposedFunding: // the agency's funding screen, opened from the lender's group
    case kSecAgencyFunding:
        return QStringLiteral("agency-funding.html");
    case kSecProjectSummary:
        return QStringLiteral("agency-summary.html");
    case kSecAgencyCollateral:
        return QStringLiteral("agency-collateral.html");
    case kSecConditions:
        return QStringLiteral("agency-conditions.html");
    case kSecMemos:
        return QStringLiteral("agency-memos.html");
    case kSecCertificate:
        return QStringLiteral("agency-certificate.html");
    case kSecCivilRights:
        return QStringLiteral("agency-civilrights.html");
    case kSecEquityAnalysis:
        return QStringLiteral("agency-equity.html");
    case kSecRepayment:
        return QStringLiteral("agency-repayment.html");
    case kSecPrint:
        return QStringLiteral("projects.html");
    case kSecMainMenu:
        return QStringLiteral("mainmenu.html");
    default:
        break;
    }
    // Both ranges include their ends and rely on the numeric order of the section constants:
    // renumbering them can move a screen to another group's page.
    if (sectionIndex >= kSecLender && sectionIndex <= kSecLoanInfo)
        return QStringLiteral("lender.html");
    if (sectionIndex >= kSecBorrower && sectionIndex <= kSecCompanyInfo)
        return QStringLiteral("borrower.html");
    return QStringLiteral("index.html");
}

QString HelpFilePath(const QString &page)
{
    return ProgramFile(App().appPath, QStringLiteral("help/") + page);
}

QString HelpPageOf(int sectionIndex, bool contents)
{
    return HelpFilePath(contents ? QStringLiteral("index.html") : SectionHelpFile(sectionIndex));
}

HelpWindow::HelpWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("QV Parvane 2000 Help"));
    // Closing destroys the window along with its Back and Forward history; the QPointer in
    // Instance then turns null, and the next request builds a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    browser_->setObjectName(QStringLiteral("txtHelp"));
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({QFileInfo(HelpFilePath(QStringLiteral("index.html"))).path()});
    setCentralWidget(browser_);
    QToolBar *bar = addToolBar(QStringLiteral("Help"));
    bar->setMovable(false);
    bar->addAction(QStringLiteral("Contents"), this,
                   [this] { ShowPage(HelpFilePath(QStringLiteral("index.html"))); });
    bar->addAction(QStringLiteral("Back"), browser_, &QTextBrowser::backward);
    bar->addAction(QStringLiteral("Forward"), browser_, &QTextBrowser::forward);
    // Escape or Ctrl+W closes the window, as in other help viewers.
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *close = new QShortcut(key, this);
        close->setContext(Qt::WindowShortcut);
        connect(close, &QShortcut::activated, this, &QWidget::close);
    }
    resize(820, 640);
}

void HelpWindow::ShowPage(const QString &path)
{
    // Set before the file check, so CurrentPage returns the requested path even when the page is
    // missing. Links followed inside the browser do not change it.
    current_ = path;
    if (!QFileInfo(path).isFile()) {
        browser_->setHtml(
            QStringLiteral(
                "<h2>Help page not found</h2><p>The help file <b>%1</b> could not be found. "
                "Reinstall the program or ask your administrator for the file.</p>")
                .arg(path.toHtmlEscaped()));
        return;
    }
    browser_->setSource(QUrl::fromLocalFile(path));
}

HelpWindow *HelpWindow::Instance(QWidget *parent)
{
    static QPointer<HelpWindow> window;
    // The parent counts only when a window is created here; Open moves an existing window to a new
    // parent.
    if (!window)
        window = new HelpWindow(parent);
    return window;
}

void HelpWindow::ShowRegulation(int index, QWidget *parent)
{
    Open(HelpFilePath(RegulationHelpFile(index)), parent);
}

void HelpWindow::Open(const QString &path, QWidget *parent)
{
    HelpWindow *w = Instance(parent);
    // The flags are passed along because setParent with a parent alone would clear the window flag
    // and embed the help in the parent. Changing the parent also hides the window, so show must
    // come afterwards. A null parent leaves the present one in place.
    if (parent && w->parentWidget() != parent)
        w->setParent(parent, w->windowFlags());
    w->ShowPage(path);
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace qv

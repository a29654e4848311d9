#include "app/helpwindow.h"

#include "entry/appstate.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace qv {

QString RegulationHelpFile(int index)
{
    switch (index) {
    case 1: return QStringLiteral("6150.html");
    case 2: return QStringLiteral("6150b.html");
    case 3: return QStringLiteral("6173.html");
    default: return {};
    }
}

HelpWindow::HelpWindow(QWidget *parent) : QMainWindow(parent, Qt::Window), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("QV Parvane 2000 Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    browser_->setObjectName(QStringLiteral("txtHelp"));
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({App().appPath + QStringLiteral("/help")});
    setCentralWidget(browser_);
    QToolBar *bar = addToolBar(QStringLiteral("Help"));
    bar->setMovable(false);
    bar->addAction(QStringLiteral("Contents"), this,
                   [this] { ShowPage(App().appPath + QStringLiteral("/help/index.html")); });
    bar->addAction(QStringLiteral("Back"), browser_, &QTextBrowser::backward);
    bar->addAction(QStringLiteral("Forward"), browser_, &QTextBrowser::forward);
    resize(820, 640);
}

void HelpWindow::ShowPage(const QString &path)
{
    current_ = path;
    if (!QFileInfo(path).isFile()) {
        browser_->setHtml(QStringLiteral("<h2>Help page not found</h2><p>The help file <b>%1</b> could not be found. "
                                         "Reinstall the program or ask your administrator for the file.</p>")
                              .arg(path.toHtmlEscaped()));
        return;
    }
    browser_->setSource(QUrl::fromLocalFile(path));
}

HelpWindow *HelpWindow::Instance(QWidget *parent)
{
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow(parent);
    return window;
}

void HelpWindow::ShowRegulation(int index, QWidget *parent)
{
    Open(App().appPath + QStringLiteral("/help/") + RegulationHelpFile(index), parent);
}

void HelpWindow::Open(const QString &path, QWidget *parent)
{
    HelpWindow *w = Instance(parent);
    w->ShowPage(path);
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace qv

// F1 on each agency screen, opened through the shell on the sample project, shows that screen's
// own help page; and that page names every caption of its screen (labels, grid column captions,
// frame titles, buttons and answers), so a field added to a screen without its help fails here.
// The assignment window, a modal dialog of the print screen, answers F1 itself.
#include "screens/registration.h"
#include "app/frmmdi.h"
#include "app/helpwindow.h"
#include "app/navigate.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "screens/agency/assignmentdialog.h"
#include "shelltest.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

using namespace qv;
using qvtest::ScriptedMessages;

namespace {

// A caption as the user reads it: where "&" marks a mnemonic (buttons, frames, a label with a
// buddy) "&&" is one "&" and a single "&" is not seen; runs of blanks and line breaks read as
// one blank.
QString Readable(QString text, bool mnemonic = true)
{
    if (!mnemonic)
        return text.simplified();
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified();
}

// Every caption the screen shows: its labels, the captions of its grids' visible columns, the
// titles of its frames and the texts of its buttons and answers.
QStringList CaptionsOf(QWidget *screen)
{
    QStringList captions;
    auto add = [&captions](const QString &text, bool mnemonic = true) {
        const QString t = Readable(text, mnemonic);
        if (!t.isEmpty() && !captions.contains(t))
            captions.append(t);
    };
    for (QLabel *l : screen->findChildren<QLabel *>())
        if (l->isVisibleTo(screen) && l->pixmap().isNull())
            add(l->text(), l->buddy() != nullptr);
    for (QGroupBox *box : screen->findChildren<QGroupBox *>())
        if (box->isVisibleTo(screen))
            add(box->title());
    for (QAbstractButton *b : screen->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(screen) && !b->objectName().startsWith(QLatin1String("qt_")))
            add(b->text());
    for (GridView *grid : screen->findChildren<GridView *>())
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                add(grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    return captions;
}

// The text a help page shows, read from the sources (the build copies the same files).
QString PageText(const QString &file)
{
    QFile f(qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/resources/help/") + file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    return doc.toPlainText().simplified();
}

QStringList MissingFrom(const QString &page, const QStringList &captions)
{
    QStringList missing;
    for (const QString &c : captions)
        if (!page.contains(c))
            missing.append(c);
    return missing;
}

} // namespace

class TstAgencyHelp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAllScreens(); }
    void init();
    void cleanup();
    void f1OpensTheScreensPage_data();
    void f1OpensTheScreensPage();
    void assignmentWindowHasItsPage();
    void everyPageIsLinkedFromTheGroupPage();

private:
    std::unique_ptr<qvtest::TempAppPath> app_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<ScriptedMessages> messages_;
    QTimer modalCloser_;
};

void TstAgencyHelp::init()
{
    app_ = std::make_unique<qvtest::TempAppPath>();
    shelltest::ResetState(app_->Path());
    App().doNotShowNoProjectOpenMsg = true;
    messages_ = std::make_unique<ScriptedMessages>(MsgAnswer::Yes);
    connect(&modalCloser_, &QTimer::timeout, this, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    modalCloser_.start(50);
    shell_ = std::make_unique<Shell>();
    shell_->ShowMainWindow();
    QVERIFY(shell_->Lifecycle().OpenProject(qEnvironmentVariable("QV_SOURCE_DIR") +
                                            QStringLiteral("/samples/expansion.qv2")));
}

void TstAgencyHelp::cleanup()
{
    modalCloser_.stop();
    modalCloser_.disconnect();
    delete HelpWindow::Instance(nullptr);
    shell_.reset();
    messages_.reset();
    app_.reset();
}

void TstAgencyHelp::f1OpensTheScreensPage_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("page");
    QTest::newRow("project summary") << int(kSecProjectSummary) << "agency-summary.html";
    QTest::newRow("collateral and notes") << int(kSecAgencyCollateral) << "agency-collateral.html";
    QTest::newRow("conditional commitment") << int(kSecConditions) << "agency-conditions.html";
    QTest::newRow("funding") << int(kSecAgencyFunding) << "agency-funding.html";
    QTest::newRow("proposed funding (same screen)")
        << int(kSecProposedFunding) << "agency-funding.html";
    QTest::newRow("feasibility discussions") << int(kSecMemos) << "agency-memos.html";
    QTest::newRow("certificate of incumbency") << int(kSecCertificate) << "agency-certificate.html";
    QTest::newRow("closing and civil rights") << int(kSecCivilRights) << "agency-civilrights.html";
    QTest::newRow("equity analysis") << int(kSecEquityAnalysis) << "agency-equity.html";
    QTest::newRow("repayment analysis") << int(kSecRepayment) << "agency-repayment.html";
}

void TstAgencyHelp::f1OpensTheScreensPage()
{
    QFETCH(int, section);
    QFETCH(QString, page);
    App().userType = kAgcyEmployee;
    shell_->ShowScreen(section);
    QWidget *screen = shell_->ActiveScreen();
    QVERIFY(screen);
    QApplication::setActiveWindow(screen->window());
    QVERIFY(QTest::qWaitForWindowActive(screen->window()));
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : screen;
    QTest::keyClick(focus, Qt::Key_F1);
    HelpWindow *help = HelpWindow::Instance(nullptr);
    QCOMPARE(help->CurrentPage(), app_->Path() + QStringLiteral("/help/") + page);
    QVERIFY(help->isVisible());

    const QString text = PageText(page);
    QVERIFY2(text.size() > 1500,
             qPrintable(QStringLiteral("%1 has %2 characters").arg(page).arg(text.size())));
    const QStringList captions = CaptionsOf(screen);
    QVERIFY(captions.size() >= 3);
    const QStringList missing = MissingFrom(text, captions);
    QVERIFY2(missing.isEmpty(), qPrintable(page + QStringLiteral(" does not name: ") +
                                           missing.join(QStringLiteral(" | "))));
}

void TstAgencyHelp::assignmentWindowHasItsPage()
{
    App().userType = kAgcyEmployee;
    modalCloser_.stop(); // the dialog is modal: it stays open here
    AssignmentDialog dialog(shell_->MainWindow());
    dialog.show();
    const QStringList captions = CaptionsOf(&dialog);
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog,
                    Qt::Key_F1);
    HelpWindow *help = HelpWindow::Instance(nullptr);
    QCOMPARE(help->CurrentPage(), app_->Path() + QStringLiteral("/help/agency-assignment.html"));
    QVERIFY(help->isVisible());
    // The help window belongs to the dialog, so the dialog's modality does not block it.
    QCOMPARE(help->parentWidget(), &dialog);
    QVERIFY(!QApplication::activeModalWidget() || help->window() == help);

    const QString text = PageText(QStringLiteral("agency-assignment.html"));
    const QStringList missing = MissingFrom(text, captions);
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("agency-assignment.html does not name: ") +
                        missing.join(QStringLiteral(" | "))));
    dialog.close();
}

void TstAgencyHelp::everyPageIsLinkedFromTheGroupPage()
{
    QFile group(qEnvironmentVariable("QV_SOURCE_DIR") +
                QStringLiteral("/resources/help/agency.html"));
    QVERIFY(group.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(group.readAll());
    for (const char *page :
         {"agency-summary.html", "agency-conditions.html", "agency-collateral.html",
          "agency-funding.html", "agency-memos.html", "agency-equity.html", "agency-repayment.html",
          "agency-civilrights.html", "agency-assignment.html", "agency-certificate.html"})
        QVERIFY2(html.contains(QStringLiteral("href=\"%1\"").arg(QLatin1String(page))), page);
}

QTEST_MAIN(TstAgencyHelp)
#include "tst_agency_help.moc"

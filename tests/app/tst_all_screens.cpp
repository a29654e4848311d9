// Every screen registered with the dispatcher, opened through the shell on the sample project:
// it opens and closes without an error; its named controls carry prefixes the Lender lock knows
// and their names are unique; every declared column exists in its table; and for a Lender every
// input of an agency section is disabled, with the "Internal Use" notice. A new screen joins this
// test by registering.
#include "app/allscreens.h"
#include "app/navigate.h"
#include "entry/fieldset.h"
#include "entry/gridview.h"
#include "entry/screenregistry.h"
#include "entry/sections.h"
#include "shelltest.h"
#include "store/catalog.h"
#include "store/moddb.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTimer>
#include <QtTest>

using namespace qv;
using qvtest::ScriptedMessages;

namespace {

// The prefixes the Lender lock acts on or leaves alone knowingly, and the two the colouring uses.
const QStringList kKnownPrefixes{"txt", "tex", "msk", "mas", "grd", "ssd", "ssg", "ssc", "opt", "sso",
                                 "cmd", "dat", "lab", "lbl", "pic", "lin", "fra", "chk"};

bool IsInput(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
        return !memo->isReadOnly();
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QAbstractItemView *>(w);
}

// Named controls of a screen: the screen's own widgets, not Qt's inner ones.
QList<QWidget *> NamedControls(QWidget *screen)
{
    QList<QWidget *> out;
    for (QWidget *w : screen->findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            out.append(w);
    return out;
}

} // namespace

class TstAllScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAllScreens(); }
    void init();
    void cleanup();
    void everyScreen_data();
    void everyScreen();
    void agencyScreensLockedForLender_data();
    void agencyScreensLockedForLender();
    void openingWritesNothing_data();
    void openingWritesNothing();
    void lookingIsNoChange_data();
    void lookingIsNoChange();

private:
    void OpenSample();
    std::unique_ptr<qvtest::TempAppPath> app_;
    std::unique_ptr<Shell> shell_;
    QTimer modalCloser_;
};

void TstAllScreens::init()
{
    app_ = std::make_unique<qvtest::TempAppPath>();
    shelltest::ResetState(app_->Path());
    App().doNotShowNoProjectOpenMsg = true;
    // A modal window a screen may show (a notice window, a chooser) must not hold the test up.
    connect(&modalCloser_, &QTimer::timeout, this, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    modalCloser_.start(50);
}

void TstAllScreens::cleanup()
{
    modalCloser_.stop();
    modalCloser_.disconnect();
    shell_.reset();
    app_.reset();
}

void TstAllScreens::OpenSample()
{
    const QString sample = QString::fromLocal8Bit(qgetenv("QV_SOURCE_DIR")) + QStringLiteral("/samples/expansion.qv2");
    shell_ = std::make_unique<Shell>();
    shell_->ShowMainWindow();
    QVERIFY(shell_->Lifecycle().OpenProject(sample));
    QCOMPARE(App().currentProjectPath, sample);
}

void TstAllScreens::everyScreen_data()
{
    QTest::addColumn<int>("section");
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, int(kSecPrint)})
        if (IsScreenRegistered(i))
            QTest::addRow("section %d", i) << i;
}

void TstAllScreens::everyScreen()
{
    QFETCH(int, section);
    ScriptedMessages messages(MsgAnswer::Yes);
    OpenSample();
    shell_->ShowScreen(section);
    QWidget *screen = shell_->ActiveScreen();
    QVERIFY(screen);
    QCOMPARE(App().currentScreen, section);

    QSet<QString> names;
    for (QWidget *w : NamedControls(screen)) {
        const QString name = w->objectName();
        QVERIFY2(kKnownPrefixes.contains(name.left(3)), qPrintable(QStringLiteral("unknown prefix: ") + name));
        QVERIFY2(!names.contains(name), qPrintable(QStringLiteral("name used twice: ") + name));
        names.insert(name);
    }
    for (FieldSet *fields : screen->findChildren<FieldSet *>()) {
        const QSqlDatabase db = fields->Table().compare(QLatin1String("AGCY_GLOBAL"), Qt::CaseInsensitive) == 0 ? GlobalDb()
                                                                                                               : WorkingDb();
        const TableInfo *table = CatalogOf(db).Table(fields->Table());
        QVERIFY2(table, qPrintable(fields->Table()));
        for (const QString &column : fields->Columns())
            QVERIFY2(table->Column(column), qPrintable(fields->Table() + QLatin1Char('.') + column));
    }
    for (GridView *grid : screen->findChildren<GridView *>()) {
        const GridDef &def = grid->Model()->Def();
        const TableInfo *table = CatalogOf(QSqlDatabase::database(def.database, false)).Table(def.table);
        QVERIFY2(table, qPrintable(def.table));
        for (const GridColumn &c : def.columns)
            if (c.stored)
                QVERIFY2(table->Column(c.name), qPrintable(def.table + QLatin1Char('.') + c.name));
    }

    shell_->ShowScreen(kSecMainMenu);
    for (const Message &m : messages.Seen())
        QVERIFY2(m.icon != MsgIcon::Error, qPrintable(m.title + QStringLiteral(": ") + m.text));
}

void TstAllScreens::agencyScreensLockedForLender_data()
{
    QTest::addColumn<int>("section");
    for (int i = kSecProjectSummary; i <= kSecRepayment; ++i)
        if (IsScreenRegistered(i))
            QTest::addRow("section %d", i) << i;
}

void TstAllScreens::agencyScreensLockedForLender()
{
    QFETCH(int, section);
    ScriptedMessages messages(MsgAnswer::Yes);
    OpenSample();
    App().userType = kLender;
    messages.Clear();
    shell_->ShowScreen(section);
    QWidget *screen = shell_->ActiveScreen();
    QVERIFY(screen);
    for (const Message &m : messages.Seen())
        QVERIFY2(!m.text.startsWith(QLatin1String("Control Not Known")), qPrintable(m.text));
    QVERIFY2(messages.Titles().contains(QStringLiteral("Internal Use")), qPrintable(messages.Titles().join(QLatin1Char('|'))));
    for (QWidget *w : NamedControls(screen))
        if (IsInput(w))
            QVERIFY2(!w->isEnabled(), qPrintable(QStringLiteral("editable for a Lender: ") + w->objectName()));
}

// Showing a new screen's window maximised shows, hides and shows it again; that hide is no leaving
// of the screen: opening a screen whose rows are all there writes nothing (closing writes).
void TstAllScreens::openingWritesNothing_data()
{
    QTest::addColumn<int>("section");
    for (int i : {int(kSecLender), int(kSecProject), int(kSecCompanyInfo), int(kSecMemos)})
        QTest::addRow("section %d", i) << i;
}

void TstAllScreens::openingWritesNothing()
{
    QFETCH(int, section);
    ScriptedMessages messages(MsgAnswer::Yes);
    OpenSample();
    // Once first: a screen may add rows it needs the first time it opens.
    shell_->ShowScreen(section);
    shell_->ShowScreen(kSecMainMenu);
    const QString changes = QStringLiteral("SELECT total_changes()");
    const int before = qvtest::Scalar(QLatin1String(kWorkingDb), changes).toInt();
    shell_->ShowScreen(section);
    QCOMPARE(shell_->ActiveScreenIndex(), section);
    QCOMPARE(qvtest::Scalar(QLatin1String(kWorkingDb), changes).toInt(), before);
    shell_->ShowScreen(kSecMainMenu);
    QVERIFY(qvtest::Scalar(QLatin1String(kWorkingDb), changes).toInt() > before); // closing writes the screen back
}

// Rows a screen adds only because it was opened are no change: a new project that was only
// looked at leaves without the save question. A change made before the screen opened still is one.
void TstAllScreens::lookingIsNoChange_data() { everyScreen_data(); }

void TstAllScreens::lookingIsNoChange()
{
    QFETCH(int, section);
    ScriptedMessages messages(MsgAnswer::Yes);
    shell_ = std::make_unique<Shell>();
    shell_->ShowMainWindow();
    shell_->RunCommand(QStringLiteral("NEW"));
    QVERIFY(!shell_->Lifecycle().HasUnsavedChanges());
    shell_->ShowScreen(section);
    QVERIFY2(!shell_->Lifecycle().HasUnsavedChanges(), "with the screen in front");
    shell_->ShowScreen(kSecMainMenu);
    QVERIFY2(!shell_->Lifecycle().HasUnsavedChanges(), "after the screen was left");
    shelltest::ExitRecorder exits;
    shell_->RunCommand(QStringLiteral("EXIT"));
    QCOMPARE(exits.codes, QList<int>{0});
    QVERIFY2(!messages.Titles().contains(QStringLiteral("Confirm Save")), qPrintable(messages.Texts().join(QLatin1Char('|'))));

    // New again, a row changed, then a screen opened: the change is still one.
    shell_->RunCommand(QStringLiteral("NEW"));
    RunSql(WorkingDb(), QStringLiteral("INSERT INTO Project (PROJ_LOAN_AMT) VALUES (12345)"));
    shell_->ShowScreen(section);
    QVERIFY(shell_->Lifecycle().HasUnsavedChanges());
}

QTEST_MAIN(TstAllScreens)
#include "tst_all_screens.moc"

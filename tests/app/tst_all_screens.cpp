// Every screen registered with the dispatcher, opened through the shell on the sample project:
// it opens and closes without an error; its named controls carry prefixes the Lender lock knows
// and their names are unique; every declared column exists in its table; and for a Lender every
// input of an agency section is disabled, with the "Internal Use" notice. A new screen joins this
// test by registering.
#include "screens/registration.h"
#include "app/frmabout.h"
#include "app/frmmdi.h"
#include "app/frmoptions.h"
#include "app/frmprojmenu.h"
#include "app/navigate.h"
#include "entry/fieldset.h"
#include "entry/gridview.h"
#include "entry/choiceset.h"
#include "entry/mnemonics.h"
#include "entry/screenregistry.h"
#include "entry/sections.h"
#include "entry/sheet.h"
#include "shelltest.h"
#include "db/catalog.h"
#include "db/moddb.h"
#include "project/projectfile.h"
#include "support/testsupport.h"

#include <QSqlRecord>
#include <QSqlQuery>
#include <QMap>
#include <QAccessible>
#include <QAbstractSpinBox>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTimer>
#include <QtTest>

using namespace qv;
using qvtest::ScriptedMessages;

namespace {

// The prefixes the Lender lock acts on or leaves alone knowingly, and the two the colouring uses.
const QStringList kKnownPrefixes{"txt", "tex", "msk", "mas", "grd", "ssd", "ssg", "ssc", "opt",
                                 "sso", "cmd", "dat", "lab", "lbl", "pic", "lin", "fra", "chk"};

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

// The unit a tab stop belongs to: a grid, a sheet (its own order runs down the year columns) and a
// choice set are one stop each.
QWidget *StopUnit(QWidget *w, QWidget *screen)
{
    QWidget *unit = w;
    for (QWidget *p = w; p && p != screen; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p) || qobject_cast<Sheet *>(p) ||
            qobject_cast<ChoiceSet *>(p))
            unit = p;
    return unit;
}

// The stops the Tab key visits on a screen, in the order it visits them.
QList<QWidget *> TabStops(QWidget *screen)
{
    QList<QWidget *> stops;
    int guard = 0;
    for (QWidget *w = screen->nextInFocusChain(); w && w != screen && ++guard < 10000;
         w = w->nextInFocusChain()) {
        if (!screen->isAncestorOf(w) || !w->isVisibleTo(screen) || !w->isEnabled() ||
            w->focusProxy() || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        QWidget *unit = StopUnit(w, screen);
        if (stops.isEmpty() || stops.last() != unit)
            stops.append(unit);
    }
    return stops;
}

// The screen and the frames around a widget, outermost first.
QList<QWidget *> FramesAround(QWidget *w, QWidget *screen)
{
    QList<QWidget *> frames;
    for (QWidget *p = w->parentWidget(); p && p != screen; p = p->parentWidget())
        if (qobject_cast<QGroupBox *>(p))
            frames.prepend(p);
    frames.prepend(screen);
    return frames;
}

// Reading order: frames and fields top to bottom; side by side (a row) left to right; inside a
// frame the same, before anything after the frame. True when b comes after a.
bool ReadsAfter(QWidget *a, QWidget *b, QWidget *screen)
{
    const QList<QWidget *> fa = FramesAround(a, screen);
    const QList<QWidget *> fb = FramesAround(b, screen);
    int common = 0;
    while (common + 1 < fa.size() && common + 1 < fb.size() && fa[common + 1] == fb[common + 1])
        ++common;
    QWidget *blockA = common + 1 < fa.size() ? fa[common + 1] : a;
    QWidget *blockB = common + 1 < fb.size() ? fb[common + 1] : b;
    const QRect ra(blockA->mapTo(screen, QPoint(0, 0)), blockA->size());
    const QRect rb(blockB->mapTo(screen, QPoint(0, 0)), blockB->size());
    const int overlap = std::min(ra.bottom(), rb.bottom()) - std::max(ra.top(), rb.top());
    const bool sameRow = overlap > std::min(ra.height(), rb.height()) / 2;
    return sameRow ? rb.center().x() > ra.center().x() : rb.center().y() > ra.center().y();
}

QString Described(QWidget *w, QWidget *screen)
{
    const QPoint at = w->mapTo(screen, QPoint(0, 0));
    return QStringLiteral("%1 (%2,%3)").arg(w->objectName()).arg(at.x()).arg(at.y());
}

// The Alt keys of a window's own widgets that appear more than once (with the keys already taken
// by the window's menu bar): buttons, captions with a buddy and frame titles.
QStringList MnemonicClashes(QWidget *window, QSet<QChar> taken)
{
    QStringList clashes;
    QHash<QChar, QString> owner;
    for (const QChar c : taken)
        owner.insert(c, QStringLiteral("the menu bar"));
    const auto check = [&](QWidget *w, const QString &text) {
        const QChar key = MnemonicOf(text);
        if (key.isNull() || !w->isVisibleTo(window))
            return;
        const QString name = w->objectName() + QStringLiteral(" \"") + text + QLatin1Char('"');
        if (owner.contains(key))
            clashes.append(
                QStringLiteral("Alt+%1: %2 and %3").arg(QString(key), owner.value(key), name));
        else
            owner.insert(key, name);
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            check(w, button->text());
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            check(w, label->text());
        else if (auto *frame = qobject_cast<QGroupBox *>(w))
            check(w, frame->title());
    }
    return clashes;
}

QStringList MenuClashes(const QMenu *menu)
{
    QStringList clashes;
    QHash<QChar, QString> owner;
    for (const QAction *a : menu->actions()) {
        const QChar key = MnemonicOf(a->text());
        if (a->isSeparator() || key.isNull())
            continue;
        if (owner.contains(key))
            clashes.append(menu->title() + QStringLiteral(": Alt+%1: %2 and %3")
                                               .arg(QString(key), owner.value(key), a->text()));
        else
            owner.insert(key, a->text());
    }
    return clashes;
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
    void tabbingThroughChangesNothing_data();
    void tabbingThroughChangesNothing();
    void lookingIsNoChange_data();
    void tabFollowsReadingOrder_data();
    void mnemonicsWithoutClash_data();
    void mnemonicsWithoutClash();
    void menusAndDialogsWithoutClash();
    void analysisSheetsOpenOnYearOne_data();
    void analysisSheetsOpenOnYearOne();
    void tabFollowsReadingOrder();
    void lookingIsNoChange();

    void tabbingThroughKeepsEveryDecimal_data();
    void tabbingThroughKeepsEveryDecimal();
    void openingKeepsValuesThatDisagree_data();
    void openingKeepsValuesThatDisagree();
    void lookingAtALendersPackageIsNoChange();
    void everyInputHasAName_data();
    void everyInputHasAName();

private:
    void OpenSample();
    // Tabs once round the screen in front, entering and leaving every field and every editable
    // grid cell without typing; returns the number of stops visited.
    int TabThroughActiveScreen();
    // The sample with every screen opened once (its seeded rows made), then every amount given
    // more decimals than any format shows and every rate a fraction below 1 %, written to a file.
    QString WriteDecimalsFixture();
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
    const QString sample =
        QString::fromLocal8Bit(qgetenv("QV_SOURCE_DIR")) + QStringLiteral("/samples/expansion.qv2");
    shell_ = std::make_unique<Shell>();
    shell_->ShowMainWindow();
    QVERIFY(shell_->Lifecycle().OpenProject(sample));
    QCOMPARE(App().currentProjectPath, sample);
}

void TstAllScreens::everyScreen_data()
{
    shelltest::AddEveryScreenRows();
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
        QVERIFY2(kKnownPrefixes.contains(name.left(3)),
                 qPrintable(QStringLiteral("unknown prefix: ") + name));
        QVERIFY2(!names.contains(name), qPrintable(QStringLiteral("name used twice: ") + name));
        names.insert(name);
    }
    for (FieldSet *fields : screen->findChildren<FieldSet *>()) {
        const QSqlDatabase db =
            fields->Table().compare(QLatin1String("AGCY_GLOBAL"), Qt::CaseInsensitive) == 0
                ? GlobalDb()
                : WorkingDb();
        const TableInfo *table = CatalogOf(db).Table(fields->Table());
        QVERIFY2(table, qPrintable(fields->Table()));
        for (const QString &column : fields->Columns())
            QVERIFY2(table->Column(column),
                     qPrintable(fields->Table() + QLatin1Char('.') + column));
    }
    for (GridView *grid : screen->findChildren<GridView *>()) {
        const GridDef &def = grid->Model()->Def();
        const TableInfo *table =
            CatalogOf(QSqlDatabase::database(def.database, false)).Table(def.table);
        QVERIFY2(table, qPrintable(def.table));
        for (const GridColumn &c : def.columns)
            if (c.stored)
                QVERIFY2(table->Column(c.name), qPrintable(def.table + QLatin1Char('.') + c.name));
        // Every caption shows whole: the header is as tall as its most wrapped caption.
        const QHeaderView *header = grid->horizontalHeader();
        const QFontMetrics metrics = header->fontMetrics();
        for (int i = 0; i < int(def.columns.size()); ++i) {
            if (grid->isColumnHidden(i) || grid->columnWidth(i) == 0)
                continue;
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, std::max(1, grid->columnWidth(i) - 12), 10000),
                                     Qt::TextWordWrap, def.columns[i].caption);
            QVERIFY2(header->height() >= needed.height(), qPrintable(def.columns[i].caption));
        }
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
    QVERIFY2(messages.Titles().contains(QStringLiteral("Internal Use")),
             qPrintable(messages.Titles().join(QLatin1Char('|'))));
    for (QWidget *w : NamedControls(screen))
        if (IsInput(w))
            QVERIFY2(!w->isEnabled(),
                     qPrintable(QStringLiteral("editable for a Lender: ") + w->objectName()));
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
    QVERIFY(qvtest::Scalar(QLatin1String(kWorkingDb), changes).toInt() >
            before); // closing writes the screen back
}

// Rows a screen adds only because it was opened are no change: a new project that was only
// looked at leaves without the save question. A change made before the screen opened still is one.
void TstAllScreens::lookingIsNoChange_data()
{
    everyScreen_data();
}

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
    QVERIFY2(!messages.Titles().contains(QStringLiteral("Confirm Save")),
             qPrintable(messages.Texts().join(QLatin1Char('|'))));

    // New again, a row changed, then a screen opened: the change is still one.
    shell_->RunCommand(QStringLiteral("NEW"));
    RunSql(WorkingDb(), QStringLiteral("INSERT INTO Project (PROJ_LOAN_AMT) VALUES (12345)"));
    shell_->ShowScreen(section);
    QVERIFY(shell_->Lifecycle().HasUnsavedChanges());
    shell_->ShowScreen(kSecMainMenu); // the screen's closing work runs while the test still answers
}

// Tab follows the reading order of every screen: top to bottom, left to right within a frame, a
// grid one stop; every stop is visited once.
void TstAllScreens::tabFollowsReadingOrder_data()
{
    everyScreen_data();
}

void TstAllScreens::tabFollowsReadingOrder()
{
    QFETCH(int, section);
    ScriptedMessages messages(MsgAnswer::Yes);
    OpenSample();
    shell_->ShowScreen(section);
    QWidget *screen = shell_->ActiveScreen();
    QVERIFY(screen);
    QApplication::processEvents();
    const QList<QWidget *> stops = TabStops(screen);
    QStringList chain;
    for (QWidget *w : stops)
        chain.append(Described(w, screen));
    QStringList faults;
    for (int i = 1; i < stops.size(); ++i) {
        if (stops.indexOf(stops[i]) != i)
            faults.append(QStringLiteral("visited twice: ") + chain[i]);
        else if (!ReadsAfter(stops[i - 1], stops[i], screen))
            faults.append(chain[i - 1] + QStringLiteral(" → ") + chain[i]);
    }
    shell_->ShowScreen(kSecMainMenu);
    QVERIFY2(faults.isEmpty(),
             qPrintable(faults.join(QLatin1Char('\n')) + QStringLiteral("\nchain: ") +
                        chain.join(QStringLiteral(" → "))));
}

// Every screen in the main window: its Alt keys are each used once, and none is a menu's.
void TstAllScreens::mnemonicsWithoutClash_data()
{
    everyScreen_data();
    QTest::addRow("main menu") << int(kSecMainMenu);
}

void TstAllScreens::mnemonicsWithoutClash()
{
    QFETCH(int, section);
    ScriptedMessages messages(MsgAnswer::Yes);
    OpenSample();
    shell_->ShowScreen(section);
    QWidget *screen = section == kSecMainMenu ? shell_->MainMenu() : shell_->ActiveScreen();
    QVERIFY(screen);
    QSet<QChar> menuBar;
    for (const QAction *a : shell_->MainWindow()->menuBar()->actions())
        if (const QChar key = MnemonicOf(a->text()); !key.isNull())
            menuBar.insert(key);
    QCOMPARE(menuBar, MenuBarMnemonics());
    const QStringList clashes = MnemonicClashes(screen, menuBar);
    shell_->ShowScreen(kSecMainMenu);
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
}

// The menus (the Navigate menu and its submenus, the File menu with its numbered recent files)
// and the windows a screen opens carry Alt keys without clashes.
void TstAllScreens::menusAndDialogsWithoutClash()
{
    ScriptedMessages messages(MsgAnswer::Yes);
    OpenSample();
    FrmMdi *mdi = shell_->MainWindow();
    const QList<QMenu *> menus = mdi->findChildren<QMenu *>();
    QVERIFY(menus.size() >= 7);
    for (const QMenu *menu : menus) {
        const QStringList clashes = MenuClashes(menu);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
    }
    for (QMenu *menu :
         {mdi->NavigateMenu(), mdi->SectionMenu(0), mdi->SectionMenu(1), mdi->SectionMenu(2)})
        for (const QAction *a : menu->actions())
            QVERIFY2(a->isSeparator() || !MnemonicOf(a->text()).isNull(), qPrintable(a->text()));
    for (const char *item : {"mnuNew", "mnuOpen", "mnuClose", "mnuSave", "mnuSaveAs", "mnuOptions",
                             "mnuPrint", "mnuReview", "mnuExit"})
        QVERIFY2(!MnemonicOf(mdi->Item(QLatin1String(item))->text()).isNull(), item);
    QCOMPARE(MnemonicOf(mdi->Item(QStringLiteral("mnuFile1"))->text()),
             QLatin1Char('1')); // the sample just opened

    FrmOptions options(*shell_, mdi);
    FrmAbout about(mdi);
    for (QWidget *window : QList<QWidget *>{&options, &about}) {
        const QStringList clashes = MnemonicClashes(window, {});
        QVERIFY2(clashes.isEmpty(), qPrintable(window->objectName() + QLatin1Char('\n') +
                                               clashes.join(QLatin1Char('\n'))));
    }
}

// Both analysis sheets open with the cursor in the first input of year 1.
void TstAllScreens::analysisSheetsOpenOnYearOne_data()
{
    QTest::addColumn<int>("section");
    QTest::addRow("equity") << int(kSecEquityAnalysis);
    QTest::addRow("repayment") << int(kSecRepayment);
}

void TstAllScreens::analysisSheetsOpenOnYearOne()
{
    QFETCH(int, section);
    ScriptedMessages messages(MsgAnswer::Yes);
    OpenSample();
    QApplication::setActiveWindow(shell_->MainWindow());
    shell_->ShowScreen(section);
    QWidget *screen = shell_->ActiveScreen();
    QVERIFY(screen);
    QTRY_VERIFY(screen->focusWidget());
    const QString focused = screen->focusWidget()->objectName();
    // On a real display the field has the keyboard, not only the screen's memory of it.
    QTRY_VERIFY(QApplication::focusWidget());
    const QString keyboard = QApplication::focusWidget()->objectName();
    shell_->ShowScreen(kSecMainMenu);
    QCOMPARE(focused, QStringLiteral("txtYear1"));
    QCOMPARE(keyboard, QStringLiteral("txtYear1"));
}
namespace {

// Every row of every table of a database: what a screen stores. Field_Values is left out: it
// keeps the texts entry assist offers, which leaving a memo box adds to by design.
QMap<QString, QStringList> Contents(const QSqlDatabase &db)
{
    QMap<QString, QStringList> out;
    for (const TableInfo &t : CatalogOf(db).Tables()) {
        if (t.name.compare(QLatin1String("Field_Values"), Qt::CaseInsensitive) == 0)
            continue;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t.name)))
            continue;
        for (int row = 0; q.next(); ++row) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values.append(
                    q.record().fieldName(i) + QLatin1Char('=') +
                    (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString()));
            out.insert(QStringLiteral("%1 row %2").arg(t.name).arg(row), values);
        }
    }
    return out;
}

// The values that differ, one line each ("Project row 0: EQUITY_COMMON_STOCK=-250 -> ...=0").
QString Differences(const QMap<QString, QStringList> &before,
                    const QMap<QString, QStringList> &after)
{
    QStringList lines;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key())) {
            lines.append(it.key() + QStringLiteral(": gone"));
            continue;
        }
        const QStringList &now = after[it.key()];
        for (int i = 0; i < it.value().size() && i < now.size(); ++i)
            if (it.value()[i] != now[i])
                lines.append(it.key() + QStringLiteral(": ") + it.value()[i].left(80) +
                             QStringLiteral(" -> ") + now[i].left(80));
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            lines.append(it.key() + QStringLiteral(": new"));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Entering and leaving every field and every grid cell of a screen without typing stores nothing
// new: each field and cell reads back the text its own format shows ("($250)", "$1,250.00",
// "7.2500%"). The blank rows a screen adds on its first opening are made before the snapshot.
void TstAllScreens::tabbingThroughChangesNothing_data()
{
    everyScreen_data();
}

void TstAllScreens::tabbingThroughChangesNothing()
{
    QFETCH(int, section);
    ScriptedMessages messages(MsgAnswer::Yes);
    OpenSample();
    // A negative amount, which the sample has not, shown in brackets; its total agrees.
    QCOMPARE(
        RunSql(WorkingDb(),
               QStringLiteral(
                   "UPDATE Project SET EQUITY_TOTAL = EQUITY_TOTAL - EQUITY_COMMON_STOCK - 250, "
                   "EQUITY_COMMON_STOCK = -250")),
        QString());
    shell_->ShowScreen(section);
    shell_->ShowScreen(kSecMainMenu);
    const auto working = Contents(WorkingDb());
    const auto global = Contents(GlobalDb());
    messages.Clear();

    shell_->ShowScreen(section);
    const int visited = TabThroughActiveScreen();
    QVERIFY(visited > 0);
    shell_->ShowScreen(kSecMainMenu);
    QVERIFY2(Contents(WorkingDb()) == working,
             qPrintable(Differences(working, Contents(WorkingDb()))));
    QVERIFY2(Contents(GlobalDb()) == global, qPrintable(Differences(global, Contents(GlobalDb()))));
    QVERIFY2(messages.Texts().isEmpty(), qPrintable(messages.Texts().join(QLatin1Char('\n'))));
}

int TstAllScreens::TabThroughActiveScreen()
{
    QWidget *screen = shell_->ActiveScreen();
    if (!screen)
        return 0;
    screen->window()->activateWindow();
    QTest::qWait(50);
    QWidget *first = screen->nextInFocusChain();
    while (first != screen &&
           !(first->focusPolicy() & Qt::TabFocus && first->isVisible() && first->isEnabled()))
        first = first->nextInFocusChain();
    first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QSet<QString> seen;
    int visited = 0;
    for (int presses = 0; presses < 3000; ++presses) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !screen->isAncestorOf(focus))
            break;
        QString where = QString::number(quintptr(focus));
        if (auto *grid = qobject_cast<GridView *>(focus)) {
            where += QStringLiteral("@%1,%2")
                         .arg(grid->currentIndex().row())
                         .arg(grid->currentIndex().column());
            // Into the cell's editor and out again, as a user who looks at each cell.
            if (!grid->IsEditing() && grid->currentIndex().isValid() &&
                (grid->model()->flags(grid->currentIndex()) & Qt::ItemIsEditable))
                QTest::keyClick(grid, Qt::Key_F2);
        }
        if (seen.contains(where))
            break; // round the screen once
        seen.insert(where);
        ++visited;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    return visited;
}

namespace {

// The differences of two snapshots, but for rows that are new and blank (a screen's first
// opening adds its empty row: no value of it reaches a project file).
QString ChangesBesideBlankRows(const QMap<QString, QStringList> &before,
                               const QMap<QString, QStringList> &after)
{
    QMap<QString, QStringList> kept = after;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.contains(it.key()))
            continue;
        bool blank = true;
        for (const QString &v : it.value()) {
            const QString value = v.section(QLatin1Char('='), 1);
            blank = blank && (value == QLatin1String("<null>") || value.trimmed().isEmpty() ||
                              v.section(QLatin1Char('='), 0, 0)
                                  .endsWith(QLatin1String("_KEY"), Qt::CaseInsensitive));
        }
        if (blank)
            kept.remove(it.key());
    }
    // An empty text written as '' where the file held nothing (Null) is the same empty value: a
    // project file holds neither.
    QStringList changes = Differences(before, kept).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    static const QRegularExpression bothEmpty(
        QStringLiteral(": (\\w+)=(<null>)? -> \\1=(<null>)?$"));
    changes.removeIf([](const QString &line) { return bothEmpty.match(line).hasMatch(); });
    return changes.join(QLatin1Char('\n'));
}

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString TstAllScreens::WriteDecimalsFixture()
{
    OpenSample();
    // Made once for the whole run: it depends on the sample alone.
    static QTemporaryDir kept;
    const QString fixture = kept.filePath(QStringLiteral("decimals.qv2"));
    if (QFileInfo::exists(fixture))
        return fixture;
    for (const TableInfo &t : CatalogOf(WorkingDb()).Tables())
        for (const ColumnInfo &c : t.columns) {
            const QString set = c.type == kCurrency ? QStringLiteral("%1 + 0.375")
                                : c.type == kSingle || c.type == kDouble ? QStringLiteral("0.00725")
                                                                         : QString();
            if (set.isEmpty() || c.name.endsWith(QLatin1String("_KEY"), Qt::CaseInsensitive))
                continue;
            const QString name = QuotedName(c.name);
            const QString e =
                RunSql(WorkingDb(), QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NOT NULL")
                                        .arg(QuotedName(t.name), name, set.arg(name)));
            if (!e.isEmpty())
                qWarning("%s", qPrintable(e));
        }
    // Every screen opened once: the rows a first opening adds, and the totals the screens that
    // sum their grids when shown keep, agree with the amounts before the file is written.
    for (int i = 0; i < 22; ++i)
        if (IsScreenRegistered(i))
            shell_->ShowScreen(i);
    shell_->ShowScreen(kSecMainMenu);
    const QString e = WriteProjectFile(fixture);
    return e.isEmpty() ? fixture : QString();
}

// Every screen of a project whose amounts carry more decimals than their formats show, and whose
// rates are fractions below 1 %: entering and leaving every field and cell changes no value, asks
// nothing, and the project saved afterwards is the file opened, byte for byte.
void TstAllScreens::tabbingThroughKeepsEveryDecimal_data()
{
    everyScreen_data();
}

void TstAllScreens::tabbingThroughKeepsEveryDecimal()
{
    QFETCH(int, section);
    ScriptedMessages messages(MsgAnswer::Yes);
    const QString fixture = WriteDecimalsFixture();
    QVERIFY(!fixture.isEmpty() && shell_->Lifecycle().OpenProject(fixture));
    const auto working = Contents(WorkingDb());
    messages.Clear();
    shell_->ShowScreen(section);
    QVERIFY(TabThroughActiveScreen() > 0);
    shell_->ShowScreen(kSecMainMenu);
    const QString changes = ChangesBesideBlankRows(working, Contents(WorkingDb()));
    QVERIFY2(changes.isEmpty(), qPrintable(changes));
    QVERIFY2(messages.Texts().isEmpty(), qPrintable(messages.Texts().join(QLatin1Char('\n'))));
    QVERIFY(!shell_->Lifecycle().HasUnsavedChanges());
    const QString again = app_->File(QStringLiteral("again.qv2"));
    QCOMPARE(WriteProjectFile(again), QString());
    QVERIFY(FileBytes(again) == FileBytes(fixture));
}

// Stored figures that disagree with what they are computed from (a payment, totals, shares) stay
// as stored when a screen is opened and closed: they change only when an input is typed.
void TstAllScreens::openingKeepsValuesThatDisagree_data()
{
    everyScreen_data();
}

void TstAllScreens::openingKeepsValuesThatDisagree()
{
    QFETCH(int, section);
    ScriptedMessages messages(MsgAnswer::Yes);
    const QString fixture = WriteDecimalsFixture();
    QVERIFY(!fixture.isEmpty() && shell_->Lifecycle().OpenProject(fixture));
    QCOMPARE(RunSql(WorkingDb(), QStringLiteral("UPDATE LOAN_TERM SET LOAN_PAYMENT = 12345.67, "
                                                "CALCULATIONS_YN = 'Yes'")),
             QString());
    const auto before = Contents(WorkingDb());
    shell_->ShowScreen(section);
    shell_->ShowScreen(kSecMainMenu);
    const QString changes = ChangesBesideBlankRows(before, Contents(WorkingDb()));
    QVERIFY2(changes.isEmpty(), qPrintable(changes));
}

// A lender's package opened on the agency side has no agency rows yet: looking at every screen
// (the agency ones make their rows) is no change the save question asks about.
void TstAllScreens::lookingAtALendersPackageIsNoChange()
{
    ScriptedMessages messages(MsgAnswer::Yes);
    OpenSample();
    for (const TableInfo &t : CatalogOf(WorkingDb()).Tables())
        if (t.name.startsWith(QLatin1String("AGCY"), Qt::CaseInsensitive))
            QCOMPARE(RunSql(WorkingDb(), QStringLiteral("DELETE FROM %1").arg(QuotedName(t.name))),
                     QString());
    const QString lenders = app_->File(QStringLiteral("lender.qv2"));
    QCOMPARE(WriteProjectFile(lenders), QString());
    QVERIFY(shell_->Lifecycle().OpenProject(lenders));
    for (int i = 0; i < 22; ++i) {
        if (!IsScreenRegistered(i))
            continue;
        shell_->ShowScreen(i);
        shell_->ShowScreen(kSecMainMenu);
        QVERIFY2(!shell_->Lifecycle().HasUnsavedChanges(), qPrintable(QString::number(i)));
    }
}

// Every input a user can reach has a name a screen reader reads: a box its caption (sheet cells
// their line and year), a choice set its question, a grid the title of its frame.
void TstAllScreens::everyInputHasAName_data()
{
    everyScreen_data();
}

void TstAllScreens::everyInputHasAName()
{
    QFETCH(int, section);
    ScriptedMessages messages(MsgAnswer::Yes);
    OpenSample();
    shell_->ShowScreen(section);
    QWidget *screen = shell_->ActiveScreen();
    QVERIFY(screen);
    QStringList unnamed;
    const auto nameOf = [](QWidget *w) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name).trimmed() : QString();
    };
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(screen) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const bool input = qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
                           qobject_cast<QComboBox *>(w) || qobject_cast<GridView *>(w) ||
                           qobject_cast<ChoiceSet *>(w);
        if (!input || (w->focusPolicy() == Qt::NoFocus && !qobject_cast<ChoiceSet *>(w)))
            continue;
        if (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w))
            continue; // a combo's own line edit
        if (nameOf(w).isEmpty())
            unnamed.append(w->objectName());
    }
    shell_->ShowScreen(kSecMainMenu);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(' '))));
}

QTEST_MAIN(TstAllScreens)
#include "tst_all_screens.moc"

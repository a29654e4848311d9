// The field binder: every kind of bound control loads, stores its value and runs its save
// statements in order; a failing statement stops the rest; computed fields take no keys; the
// screen's activation hooks.
#include "entry/choiceset.h"
#include "entry/codetextcombo.h"
#include "entry/entryscreen.h"
#include "entry/fieldset.h"
#include "entry/textfilter.h"
#include "db/codelists.h"
#include "rules/format.h"
#include "db/moddb.h"
#include "project/projectfile.h"
#include "rules/values.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QLabel>
#include <QGridLayout>

using namespace qv;
using qvtest::Scalar;

namespace {

// Exercises field sets on real screens: a row is put into the working database, Load fills the
// bound controls, the test edits them, and the result is read back by SQL. The SQL helpers go past
// the field set, so they show what was really stored. Controls must be bound before Load, and Load
// comes before the edits, since it overwrites what the controls show. The later tests move the
// real keyboard focus, because leaving a field checks its text and triggers the screen's save.
// Each test and data row gets its own TempAppPath.
QVariant Project(const QString &column)
{
    return Scalar(kWorkingDb, QStringLiteral("SELECT %1 FROM Project").arg(column));
}

// A screen of one field set over Project, counting its activation hooks.
class ProbeScreen : public EntryScreen {
public:
    // RegisterFields makes the set known to the base class. The save hook goes through SaveScreen,
    // so leaving a field saves by way of the screen and not by a direct call to the set.
    explicit ProbeScreen(QWidget *parent = nullptr) : EntryScreen({}, {}, parent)
    {
        fields = new FieldSet(QStringLiteral("Project"), this);
        RegisterFields(fields);
        fields->save = [this] { SaveScreen(); };
    }
    FieldSet *fields;
    // Counters for the three hooks below: first activation, each activation, each deactivation.
    int first = 0, every = 0, off = 0;

protected:
    void OnFirstActivation() override { ++first; }
    void OnActivation() override { ++every; }
    void OnDeactivation() override { ++off; }
};

} // namespace

class TstBinder : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init and cleanup around each data row as well, so rows of the same test do not
    // see each other's data.
    void init() { app_ = std::make_unique<qvtest::TempAppPath>(); }
    void cleanup() { app_.reset(); }
    void everyKindLoadsAndStores();
    void comboStoresCodeOrText_data();
    void comboStoresCodeOrText();
    void codeAndTextColumns_data();
    void codeAndTextColumns();
    void choiceSetRules_data();
    void choiceSetRules();
    void statementsRunInOrderAndStopAtFailure();
    void computedFieldTakesNoKeys();
    void destroyedScreenStillWrites();
    void controlsMadeFromDeclarations();
    void unloadLeavesFocusedFieldThenDetaches();
    void activationHooks();
    void formKeepsAReadableWidth();
    void valueKeptThroughEveryFormat_data();
    void valueKeptThroughEveryFormat();
    void refusedValueLeavesOtherEditsSaved();
    void leavingAScreenWithARefusedText();

private:
    // Held by pointer so that it can be made and destroyed per row; a plain member would live as
    // long as the whole test object.
    std::unique_ptr<qvtest::TempAppPath> app_;
};

void TstBinder::everyKindLoadsAndStores()
{
    // The row covers the storage forms side by side: plain text, 1 for a check box, a letter for a
    // choice, a list code, and a text with a line break.
    RunSql(WorkingDb(),
           "INSERT INTO Project (PROJ_CITY, EXPAND_YN, FRANCHISE_YN, BUS_TYPE_KEY, PROJ_PURPOSE) "
           "VALUES ('Salina', 1, 'N', '4', 'Two lines\r\nof purpose')");
    ProbeScreen screen;
    auto *city = screen.fields->Add(new QLineEdit(&screen), {.column = "PROJ_CITY"});
    auto *expand = screen.fields->AddCheck(new QCheckBox(&screen), {.column = "EXPAND_YN"});
    auto *franchise = screen.fields->AddChoice(
        new ChoiceSet("ssoptFranchise", {{"Yes", "Y"}, {"No", "N"}}, Qt::Horizontal, &screen),
        {.column = "FRANCHISE_YN"});
    auto *type =
        screen.fields->AddCombo(new QComboBox(&screen), {.column = "BUS_TYPE_KEY", .codeList = 2});
    auto *purpose = screen.fields->AddMemo(new MemoEdit(&screen), {.column = "PROJ_PURPOSE"});
    screen.fields->Load();
    QCOMPARE(city->text(), QStringLiteral("Salina"));
    QVERIFY(expand->isChecked());
    QCOMPARE(franchise->Code(), QStringLiteral("N"));
    QCOMPARE(type->currentText(), TextOfCode(2, "4"));
    QCOMPARE(purpose->StoredText(), QStringLiteral("Two lines\r\nof purpose"));

    city->setText("Abilene");
    expand->setChecked(false);
    franchise->SelectCode("Y");
    // Index 0 is the first entry of code list 2, so the column must receive that entry's number,
    // compared further down.
    type->setCurrentIndex(0);
    purpose->SetStoredText("One line");
    QVERIFY(screen.fields->Save());
    QCOMPARE(Project("PROJ_CITY").toString(), QStringLiteral("Abilene"));
    QCOMPARE(Project("EXPAND_YN").toInt(), 0);
    QCOMPARE(Project("FRANCHISE_YN").toString(), QStringLiteral("Y"));
    QCOMPARE(Project("BUS_TYPE_KEY").toString(), CodeList(2).first().number.toString());
    QCOMPARE(Project("PROJ_PURPOSE").toString(), QStringLiteral("One line"));
}

void TstBinder::comboStoresCodeOrText_data()
{
    QTest::addColumn<int>("stores");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("shown");
    QTest::newRow("code number of the list") << int(ComboStores::CodeNumber) << "4" << true;
    QTest::newRow("code outside the list shows empty")
        << int(ComboStores::CodeNumber) << "977" << false;
    // QTest runs the _data function before init, when no TempAppPath exists yet. The row therefore
    // carries the marker "@1", and the test body looks up the real text.
    QTest::newRow("code text") << int(ComboStores::CodeText) << "@1" << true; // the text of entry 1
    QTest::newRow("text outside the list shows empty")
        << int(ComboStores::CodeText) << "Nonsense" << false;
}

void TstBinder::comboStoresCodeOrText()
{
    QFETCH(int, stores);
    QFETCH(QString, stored);
    QFETCH(bool, shown);
    if (stored == QLatin1String("@1"))
        stored = CodeList(2).at(1).text;
    RunSql(WorkingDb(), "INSERT INTO Project (BUS_TYPE_DESC) VALUES (?)", {stored});
    ProbeScreen screen;
    auto *combo = screen.fields->AddCombo(new QComboBox(&screen), {.column = "BUS_TYPE_DESC",
                                                                   .codeList = 2,
                                                                   .stores = ComboStores(stores),
                                                                   .showCode = true});
    screen.fields->Load();
    // An index of -1 means that nothing is chosen. A stored value outside the list must show as
    // empty, not as the nearest or first entry.
    QCOMPARE(combo->currentIndex() >= 0, shown);
    if (shown)
        QCOMPARE(screen.fields->Value("BUS_TYPE_DESC"), stored);
    // Typed keys never choose; a pick stores its own column at once.
    QTest::keyClicks(combo, "zz");
    QCOMPARE(combo->currentIndex() >= 0, shown);
    combo->setCurrentIndex(2);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it to stand for a pick.
    emit combo->activated(2);
    const CodeEntry third = CodeList(2).at(2);
    // There is no Save before this read: the pick alone has written the column, as number or as
    // text depending on the row.
    QCOMPARE(Project("BUS_TYPE_DESC").toString(),
             ComboStores(stores) == ComboStores::CodeNumber ? third.number.toString() : third.text);
    // With showCode the closed combo shows more than the entry's text, so only the end is
    // compared.
    QVERIFY(combo->currentText().endsWith(third.text));
}

void TstBinder::codeAndTextColumns_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("code, then text") << int(CodeTextOrder::CodeThenText);
    QTest::newRow("text, then code") << int(CodeTextOrder::TextThenCode);
}

// The open list of a code-and-text combo shows both columns in the screen's order, also after
// the combo was filled again; the closed combo and the stored value stay the text's and code's.
void TstBinder::codeAndTextColumns()
{
    QFETCH(int, order);
    ProbeScreen screen;
    auto *combo =
        screen.fields->AddCombo(new QComboBox(&screen), {.column = "BUS_TYPE_KEY", .codeList = 2});
    ShowCodeAndText(combo, CodeTextOrder(order));
    const CodeEntry entry = CodeList(2).at(1);
    // The code is compared in its plain form, without a decimal point or padding for a whole
    // number.
    const QString code = PlainNumberText(entry.number.toDouble());
    const QStringList expected = CodeTextOrder(order) == CodeTextOrder::CodeThenText
                                     ? QStringList{code, entry.text}
                                     : QStringList{entry.text, code};
    QCOMPARE(CodeAndTextColumns(combo, 1), expected);
    combo->setCurrentIndex(1);
    // Filling the combo again rebuilds its entries. The two-column list and the chosen entry must
    // both survive, as the next three checks show.
    screen.fields->FillCombo(combo);
    QCOMPARE(CodeAndTextColumns(combo, 1), expected);
    QCOMPARE(combo->currentText(), entry.text);
    QCOMPARE(screen.fields->Value("BUS_TYPE_KEY"), code);
}

void TstBinder::choiceSetRules_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("selected");
    // An invalid QVariant is bound as NULL, so this row tests a column without a value, not one
    // with an empty text.
    QTest::newRow("nothing stored: no answer") << QVariant() << "";
    QTest::newRow("a known code") << QVariant("N") << "N";
    QTest::newRow("an unknown code: the unknown rule") << QVariant("Q") << "";
}

void TstBinder::choiceSetRules()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, selected);
    RunSql(WorkingDb(), "INSERT INTO Project (FRANCHISE_YN) VALUES (?)", {stored});
    ProbeScreen screen;
    // The Blank button has the empty code. whenUnknown names that same code, so the stored "Q",
    // which matches no button, ends up there.
    auto *set = screen.fields->AddChoice(
        new ChoiceSet("ssoptFranchise", {{"Blank", "", true}, {"Yes", "Y"}, {"No", "N"}},
                      Qt::Horizontal, &screen),
        {.column = "FRANCHISE_YN", .onPick = OnPick::OwnColumn, .whenUnknown = ""});
    screen.fields->Load();
    QCOMPARE(set->Code(), selected);
    set->Button("No")->click();
    // OnPick::OwnColumn writes the column at the click, so the value is in the table without a
    // call to Save.
    QCOMPARE(Project("FRANCHISE_YN").toString(), QStringLiteral("N"));
}

void TstBinder::statementsRunInOrderAndStopAtFailure()
{
    qvtest::ScriptedMessages messages;
    ProbeScreen screen;
    // The save number assigns a column to an update statement: the city goes with statement 1 and
    // the county with statement 2.
    auto *a = screen.fields->Add(new QLineEdit(&screen), {.column = "PROJ_CITY", .save = 1});
    auto *b = screen.fields->Add(new QLineEdit(&screen), {.column = "PROJ_COUNTY", .save = 2});
    screen.fields->Load();
    QCOMPARE(screen.fields->StatementColumns(1), QStringList{"PROJ_CITY"});
    QCOMPARE(screen.fields->StatementCount(), 2);
    a->setText("Salina");
    b->setText("Saline");
    // The second statement fails once the table refuses updates of its column.
    RunSql(WorkingDb(), "CREATE TRIGGER refuse BEFORE UPDATE OF PROJ_CITY ON Project BEGIN SELECT "
                        "RAISE(ABORT, 'refused'); END");
    // The trigger aborts updates of PROJ_CITY, the column of statement 1. Save must then return
    // false and stop, leaving the county unwritten.
    QVERIFY(!screen.fields->Save());
    QCOMPARE(messages.Titles(), QStringList{"Save Error"});
    QVERIFY(Project("PROJ_COUNTY").toString().isEmpty()); // statement 2 did not run after 1 failed
    RunSql(WorkingDb(), "DROP TRIGGER refuse");
    // The edits outlive the failed save: with the trigger gone, a second Save writes them without
    // any retyping.
    QVERIFY(screen.fields->Save());
    QCOMPARE(Project("PROJ_COUNTY").toString(), QStringLiteral("Saline"));
}

void TstBinder::computedFieldTakesNoKeys()
{
    ProbeScreen screen;
    auto *total = screen.fields->Add(
        new QLineEdit(&screen),
        {.column = "EQUITY_TOTAL", .format = "$#,##0;($#,##0)", .computed = true});
    // Without a focus policy neither Tab nor a click enters the field, so the user cannot get into
    // a computed value.
    QCOMPARE(total->focusPolicy(), Qt::NoFocus);
    QVERIFY(total->isReadOnly());
    // Read-only stops keys but not setText, which is how the program itself fills a computed
    // field.
    total->setText("$3,500");
    QTest::keyClicks(total, "99");
    QCOMPARE(total->text(), QStringLiteral("$3,500"));
    // Load replaces the text with the stored value, so the total is set again before saving.
    screen.fields->Load();
    total->setText("$3,500");
    QVERIFY(screen.fields->Save());
    // The formatted text is read back as a number: "$3,500" is stored as 3500.
    QCOMPARE(Project("EQUITY_TOTAL").toDouble(), 3500.0);
}

void TstBinder::destroyedScreenStillWrites()
{
    {
        // The screen is made on the heap so that the test can choose the moment of its destruction
        // and look at the table afterwards.
        auto *screen = new ProbeScreen;
        auto *city = screen->fields->Add(new QLineEdit(screen), {.column = "PROJ_CITY"});
        screen->fields->Load();
        city->setText("Hays");
        delete screen; // no Unload, no close: the declarations are written all the same
    }
    QCOMPARE(Project("PROJ_CITY").toString(), QStringLiteral("Hays"));
}

// The field set makes each control from its declaration: named, on the screen, bound to its
// column; a box for a number is right-aligned, a text or date box is not.
void TstBinder::controlsMadeFromDeclarations()
{
    // Raw values that look different once formatted: 1250 shows as "$1,250.00", and 2002-06-05 as
    // "6/5/2002". A box that skipped its format would be noticed.
    RunSql(
        WorkingDb(),
        "INSERT INTO Project (PROJ_CITY, PROJ_LOAN_AMT, JOBS_CREATED, BALANCE_DATE, PROJ_PURPOSE, "
        "BUS_TYPE_KEY, FRANCHISE_YN, EXPAND_YN) VALUES ('Salina', 1250, 12, '2002-06-05', "
        "'Purpose', '4', 'N', 1)");
    RunSql(WorkingDb(), "INSERT INTO Loan (GUARANTEE_REQ_7) VALUES (0.0725)");
    ProbeScreen screen;
    // A second set on the same screen, over another table. It is not registered with the screen,
    // so the test loads and saves it itself.
    auto *loan = new FieldSet(QStringLiteral("Loan"), &screen);
    FieldSet *f = screen.fields;
    QLineEdit *city = f->Line("txtCity", {.column = "PROJ_CITY"});
    QLineEdit *amount =
        f->Masked("mskLoanAmt", {.column = "PROJ_LOAN_AMT", .format = kMoneyFormat});
    QLineEdit *jobs = f->Masked("mskJobs", {.column = "JOBS_CREATED", .numericKeys = true});
    QLineEdit *date = f->Date("mskBalanceDate", {.column = "BALANCE_DATE"});
    MemoEdit *purpose = f->Memo("txtPurpose", {.column = "PROJ_PURPOSE"});
    QComboBox *type = f->Combo("sscboBusType", {.column = "BUS_TYPE_KEY", .codeList = 2});
    ChoiceSet *franchise =
        f->Choice("ssoptFranchise", {{"Yes", "Y"}, {"No", "N"}}, {.column = "FRANCHISE_YN"});
    QCheckBox *expand = f->Check("chkExpand", "An Expansion", {.column = "EXPAND_YN"});
    QLineEdit *percent =
        loan->Percent("mskGuaranteeReq", {.column = "GUARANTEE_REQ_7", .format = "##0.00%"});
    const QList<QWidget *> made{city, amount,    jobs,   date,   purpose,
                                type, franchise, expand, percent};
    for (QWidget *w : made) {
        QCOMPARE(w->parentWidget(), &screen);
        // The control must be found under its own object name. Two controls with one name would
        // make findChild return the first of them.
        QCOMPARE(screen.findChild<QWidget *>(w->objectName()), w);
    }
    QCOMPARE(f->Control("BUS_TYPE_KEY"), type);
    QCOMPARE(f->Control("FRANCHISE_YN"), franchise);
    QCOMPARE(expand->text(), QStringLiteral("An Expansion"));
    // The jobs box has no display format, only numericKeys, and is still right-aligned.
    for (QLineEdit *e : {amount, jobs, percent})
        QVERIFY2(e->alignment() & Qt::AlignRight, qPrintable(e->objectName()));
    for (QLineEdit *e : {city, date})
        QVERIFY2(!(e->alignment() & Qt::AlignRight), qPrintable(e->objectName()));
    // Ten characters hold the longest date, such as 12/31/2002.
    QCOMPARE(date->maxLength(), 10);

    f->Load();
    loan->Load();
    QCOMPARE(city->text(), QStringLiteral("Salina"));
    QCOMPARE(amount->text(), QStringLiteral("$1,250.00"));
    QCOMPARE(date->text(), QStringLiteral("6/5/2002"));
    QCOMPARE(purpose->StoredText(), QStringLiteral("Purpose"));
    QCOMPARE(type->currentText(), TextOfCode(2, "4"));
    QCOMPARE(franchise->Code(), QStringLiteral("N"));
    QVERIFY(expand->isChecked());
    QCOMPARE(percent->text(), QStringLiteral("7.25%"));
    // The && stops at the first failure, so the loan set is saved only when the project set was.
    QVERIFY(f->Save() && loan->Save());
    QCOMPARE(Project("PROJ_LOAN_AMT").toDouble(), 1250.0);
    // Only the date part is compared, so a time of day in the stored text would not matter.
    QCOMPARE(Project("BALANCE_DATE").toString().left(10), QStringLiteral("2002-06-05"));
    // The percent box shows 7.25% but the column keeps the fraction: saving must turn the shown
    // number back into 0.0725.
    QCOMPARE(Scalar(kWorkingDb, "SELECT GUARANTEE_REQ_7 FROM Loan").toDouble(), 0.0725);
}

// Unloading leaves the field that has the focus while the screen is whole, so the screen's own
// leave rule runs before the last save; afterwards nothing of the screen runs any more.
void TstBinder::unloadLeavesFocusedFieldThenDetaches()
{
    ProbeScreen screen;
    QLineEdit *city = screen.fields->Line("txtCity", {.column = "PROJ_CITY"});
    QLineEdit *county = screen.fields->Line("txtCounty", {.column = "PROJ_COUNTY"});
    int saves = 0;
    // The hook receives the field being left. It fills in the county before it saves, so both
    // columns go into the same save.
    screen.fields->afterLeave = [&](QLineEdit *left) {
        // The screen's own rule when the city is left: the county is made from it.
        if (left == city)
            county->setText(city->text() + QStringLiteral(" County"));
        ++saves;
        screen.fields->Save();
    };
    screen.fields->Load();
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    city->setFocus();
    QTRY_VERIFY(city->hasFocus());
    QTest::keyClicks(city, "Hays");
    // The city still has the focus here. Unload has to take it away itself, which runs the hook
    // once and so stores both texts.
    screen.Unload();
    QCOMPARE(saves, 1);
    QCOMPARE(Project("PROJ_CITY").toString(), QStringLiteral("Hays"));
    QCOMPARE(Project("PROJ_COUNTY").toString(), QStringLiteral("Hays County"));
    QVERIFY(!city->hasFocus());

    // The controls outlive Unload. If the hook were still attached, leaving the county would raise
    // the count to 2.
    county->setFocus();
    QTRY_VERIFY(county->hasFocus());
    county->clearFocus();
    QCOMPARE(saves, 1); // the hooks are detached
}

void TstBinder::activationHooks()
{
    ProbeScreen screen;
    // On, off, on: the first-time hook runs once, the activation hook twice and the deactivation
    // hook once.
    screen.SetActive(true);
    screen.SetActive(false);
    screen.SetActive(true);
    QCOMPARE(screen.first, 1);
    QCOMPARE(screen.every, 2);
    QCOMPARE(screen.off, 1);
}

// On a wide window the form stays centred at a readable width; on a narrow one it fills it.
void TstBinder::formKeepsAReadableWidth()
{
    ProbeScreen screen;
    auto *layout = new QGridLayout(&screen);
    auto *caption = new QLabel(QStringLiteral("City"), &screen);
    auto *city = new QLineEdit(&screen);
    layout->addWidget(caption, 0, 0);
    layout->addWidget(city, 0, 1);
    // The layout's own margin is noted before the screen is shown, since the screen changes the
    // margins to centre the form.
    const int margin = layout->contentsMargins().left();
    screen.resize(2400, 300);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(city->geometry().right() - caption->geometry().left() <= kReadableFormWidth);
    // The space left over is split evenly: half of 2400 minus the readable width on each side,
    // with the usual margin on top.
    QCOMPARE(caption->geometry().left() - margin, (2400 - kReadableFormWidth) / 2);
    screen.resize(1000, 300);
    // Lets the resize and the new layout take effect before the geometry is read.
    QCoreApplication::processEvents();
    // The margins must shrink back to the first value; keeping the wide ones would squeeze the
    // form.
    QCOMPARE(layout->contentsMargins().left(), margin);
    QVERIFY(city->geometry().right() > 1000 - 2 * margin - 20);
}

namespace {

QVariant Stored(const QString &table, const QString &column)
{
    // Table and column names cannot be bound as SQL parameters, so they are put into the statement
    // text. They come from this test's own constants.
    return Scalar(kWorkingDb, QStringLiteral("SELECT %1 FROM %2").arg(column, table));
}

// Into a field and out again, as Tab and Shift+Tab move through a screen.
void EnterField(QLineEdit *field)
{
    field->setFocus(Qt::TabFocusReason);
    // The focus may settle only after events are processed, so the check repeats until it holds or
    // times out.
    QTRY_VERIFY(field->hasFocus());
}

void LeaveFor(QLineEdit *next)
{
    next->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(next->hasFocus());
}

// What a stored value reads back as, for comparing: numbers by value, texts as they are.
QString Comparable(const QVariant &v)
{
    // Null gets a mark of its own; otherwise it would compare equal to an empty text.
    if (v.isNull())
        return QStringLiteral("<null>");
    bool number = false;
    const double d = v.toString().toDouble(&number);
    // Numbers pass through a double, so 2500 and "2500.0" come out alike. Dates do not convert and
    // are compared as text.
    return number ? PlainNumberText(d) : v.toString();
}

} // namespace

// Every kind of field and every display format of the screens, with values that hold more than
// the format shows (and percentages below 1 %): the field is edited at full precision; passing
// through it, typing into it, passing through again, saving, writing the project file and reading
// it back leave the value as typed.
void TstBinder::valueKeptThroughEveryFormat_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("edited"); // the text while the field has the focus
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept"); // the value typed, as stored
    QTest::addColumn<bool>("question");
    const QString summary = QStringLiteral("AGCY_PROJ_SUMMARY");
    // The money format shows two decimals, but the field must offer 10406.255 for editing, and a
    // typed 45000.755 keeps its third decimal.
    QTest::newRow("money, a part of a cent")
        << summary << "Guaranteed_Amount" << int(kMaskedField) << QString(kMoneyFormat)
        << QVariant(10406.255) << "10406.255"
        << "45000.755"
        << "45000.755" << false;
    // The format shows no decimals at all, and the typed separator is removed: "52,000.25" is
    // stored as 52000.25.
    QTest::newRow("#,##0 over cents") << "Project"
                                      << "AVG_WAGE" << int(kMaskedField) << QString(kCountFormat)
                                      << QVariant(45000.75) << "45000.75"
                                      << "52,000.25"
                                      << "52000.25" << false;
    QTest::newRow("whole numbers") << summary << "JOBS" << int(kMaskedField)
                                   << QString(kCountFormat) << QVariant(1234) << "1234"
                                   << "2,500"
                                   << "2500" << false;
    // Percent fields store fractions: 0.725 is edited as 72.5, and a typed 80.5 is stored as
    // 0.805.
    QTest::newRow("##0% with a decimal")
        << summary << "GUARANTEE_RECOM" << int(kPercentField) << "##0%" << QVariant(0.725) << "72.5"
        << "80.5"
        << "0.805" << false;
    // The stored 0.0075 is edited as 0.75. The typed 0.0025 is expected back unchanged, unlike the
    // 80.5 in the row above, which is divided by 100.
    QTest::newRow("#0.00% below 1 %")
        << summary << "FEE_RATE" << int(kPercentField) << "#0.00%" << QVariant(0.0075) << "0.75"
        << "0.0025"
        << "0.0025" << false;
    QTest::newRow("0.0000% with more places")
        << summary << "NOTE_IR_GUARANTEED" << int(kPercentField) << QString(kRateFormat)
        << QVariant(0.0812575) << "8.12575"
        << "7.375"
        << "0.07375" << false;
    // 1.5 stands for 150 %. Typing 250 brings up one question, which the scripted Yes answers, and
    // 2.5 is stored.
    QTest::newRow("above 100 %") << summary << "EFFECTIVE_IR" << int(kPercentField) << "##0.00%"
                                 << QVariant(1.5) << "150"
                                 << "250"
                                 << "2.5" << true;
    // The field shows the date alone, yet passing through it must not cut 14:30:00 from the stored
    // value. Typing a new date replaces the whole value.
    QTest::newRow("a date with its time")
        << summary << "Date_Site_Visit" << int(kMaskedField) << QString(kDateFormat)
        << QVariant("2002-06-05 14:30:00") << "6/5/2002"
        << "7/4/03"
        << "2003-07-04" << false;
}

void TstBinder::valueKeptThroughEveryFormat()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, kind);
    QFETCH(QString, format);
    QFETCH(QVariant, stored);
    QFETCH(QString, edited);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, question);
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    // The UPDATE below needs a row to change; on an empty table it would succeed without storing
    // anything.
    QCOMPARE(EnsureOneRow(WorkingDb(), table), QString());
    QCOMPARE(
        RunSql(WorkingDb(), QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, column), {stored}),
        QString());
    // Taken from the table and not from the test data, so the later comparison does not depend on
    // how the database returns the value.
    const QString before = Comparable(Stored(table, column));

    auto open = [&](ProbeScreen &screen, QLineEdit *&field, QLineEdit *&next) {
        // ProbeScreen comes with a set over Project. It is replaced by one over the table of the
        // row, with a save hook that calls the set directly.
        delete screen.fields;
        screen.fields = new FieldSet(table, &screen);
        field = new QLineEdit(&screen);
        next = new QLineEdit(&screen);
        auto *layout = new QGridLayout(&screen);
        layout->addWidget(field, 0, 0);
        layout->addWidget(next, 1, 0);
        screen.fields->Add(field, {.column = column,
                                   .kind = kind,
                                   .selectAll = true,
                                   .dateCheck = IsDateFormat(format),
                                   .format = format});
        next->setObjectName(QStringLiteral("txtNext")); // not bound: where Tab goes next
        screen.fields->save = [&screen] { screen.fields->Save(); };
        screen.fields->Load();
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
    };
    {
        // The inner block destroys this screen before the project file is written, so a write made
        // by its destruction comes before the file, not after it.
        ProbeScreen screen;
        QLineEdit *field = nullptr, *next = nullptr;
        open(screen, field, next);
        // The field may hold the focus from the start. Moving on first ensures that the text noted
        // next is the display form, not the editing form.
        LeaveFor(next);
        const QString shown = field->text();
        EnterField(field);
        QCOMPARE(field->text(), edited);
        LeaveFor(next);
        QCOMPARE(field->text(), shown); // only passed through
        QVERIFY2(screen.fields->Save(), qPrintable(messages.Texts().join(QLatin1Char('|'))));
        // Showing, entering, leaving and saving without typing must not round the stored value to
        // what the format displays.
        QCOMPARE(Comparable(Stored(table, column)), before);

        EnterField(field);
        field->selectAll();
        QTest::keyClicks(field, typed);
        LeaveFor(next);
        // No Save call stands between typing and this check; leaving the field has stored the
        // value through the save hook.
        QCOMPARE(Comparable(Stored(table, column)), kept);
        QCOMPARE(messages.Seen().size(), question ? 1 : 0);
        if (question) {
            QTRY_VERIFY(field->hasFocus()); // back in the field after the question
            QCOMPARE(field->text(), typed); // the percent number typed, not divided again
            // The second leave with the same text must not ask again: the count below still
            // expects a single question.
            LeaveFor(next);
        }
        EnterField(field);
        LeaveFor(next);
        QVERIFY(screen.fields->Save());
        QCOMPARE(Comparable(Stored(table, column)), kept);
        QCOMPARE(messages.Seen().size(), question ? 1 : 0);
    }
    // Written to a project file, read back and passed through once more.
    const QString file = app_->File(QStringLiteral("kept.qv2"));
    // An empty text means success. Writing and reading back checks that the file keeps the same
    // precision as the table.
    QCOMPARE(WriteProjectFile(file), QString());
    QVERIFY(ReadProjectFile(file).Ok());
    QCOMPARE(Comparable(Stored(table, column)), kept);
    ProbeScreen screen;
    QLineEdit *field = nullptr, *next = nullptr;
    // A new screen over the values just read: one more pass through the field must not change them
    // either.
    open(screen, field, next);
    EnterField(field);
    LeaveFor(next);
    QVERIFY(screen.fields->Save());
    QCOMPARE(Comparable(Stored(table, column)), kept);
}

// A date that is no date is refused with one message: it stays in its field for mending, the
// stored date stays, and every other field of the screen still saves.
void TstBinder::refusedValueLeavesOtherEditsSaved()
{
    qvtest::ScriptedMessages messages;
    // The row holds a valid date and a count, so the test can tell a kept value from one that was
    // cleared or overwritten.
    RunSql(WorkingDb(),
           "INSERT INTO AGCY_PROJ_SUMMARY (APROVAL_DATE, JOBS) VALUES ('2002-06-05', 50)");
    ProbeScreen screen;
    delete screen.fields;
    screen.fields = new FieldSet(QStringLiteral("AGCY_PROJ_SUMMARY"), &screen);
    screen.fields->save = [&screen] { screen.fields->Save(); };
    QLineEdit *date = screen.fields->Date("mskApproval", {.column = "APROVAL_DATE"});
    QLineEdit *jobs = screen.fields->Masked("mskJobs", {.column = "JOBS", .format = kCountFormat});
    auto *layout = new QGridLayout(&screen);
    layout->addWidget(date, 0, 0);
    layout->addWidget(jobs, 1, 0);
    screen.fields->Load();
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));

    EnterField(date);
    date->selectAll();
    QTest::keyClicks(date, "22");
    // The focus does arrive in the next field at first; the refusal then sends it back, which the
    // QTRY_VERIFY below waits for.
    LeaveFor(jobs);
    QCOMPARE(messages.Titles(), QStringList{"Date Entry Mistake"});
    QCOMPARE(messages.Texts().first(), DateControlMessage("22"));
    QTRY_VERIFY(date->hasFocus()); // back for mending
    QCOMPARE(date->text(), QStringLiteral("22"));
    QVERIFY(screen.fields->IsRefused("APROVAL_DATE"));

    LeaveFor(jobs); // leaving again: no second message
    // The same refused text brings no second message, so the user can leave the field and work
    // elsewhere before mending it.
    QCOMPARE(messages.Seen().size(), 1);
    jobs->selectAll();
    QTest::keyClicks(jobs, "55");
    LeaveFor(date);
    // Save succeeds although one field is refused: that column is left out, and the count of 55 is
    // stored.
    QVERIFY(screen.fields->Save());
    QCOMPARE(Stored("AGCY_PROJ_SUMMARY", "JOBS").toInt(), 55);
    QCOMPARE(Stored("AGCY_PROJ_SUMMARY", "APROVAL_DATE").toString(), QStringLiteral("2002-06-05"));
    QCOMPARE(date->text(), QStringLiteral("22"));
    QCOMPARE(messages.Seen().size(), 1);

    // Mended: stored.
    date->selectAll();
    QTest::keyClicks(date, "7/4/2003");
    LeaveFor(jobs);
    // A readable date ends the refusal when the field is left, and the new value is written at
    // once.
    QCOMPARE(Stored("AGCY_PROJ_SUMMARY", "APROVAL_DATE").toString(), QStringLiteral("2003-07-04"));
    QVERIFY(!screen.fields->IsRefused("APROVAL_DATE"));
}

// Leaving a screen that holds a refused text asks: back to the field, or the value stored before.
void TstBinder::leavingAScreenWithARefusedText()
{
    qvtest::ScriptedMessages messages;
    RunSql(WorkingDb(), "INSERT INTO Project (PROJ_POPL) VALUES (5000)");
    ProbeScreen screen;
    auto *caption = new QLabel("Population", &screen);
    QLineEdit *population =
        screen.fields->Masked("mskPopulation", {.column = "PROJ_POPL", .format = kCountFormat});
    // The buddy link ties the caption to the box; the question checked below names the field as
    // "Population".
    caption->setBuddy(population);
    QLineEdit *city = screen.fields->Line("txtCity", {.column = "PROJ_CITY"});
    auto *layout = new QGridLayout(&screen);
    layout->addWidget(caption, 0, 0);
    layout->addWidget(population, 0, 1);
    layout->addWidget(city, 1, 1);
    screen.fields->Load();
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    EnterField(population);
    population->selectAll();
    QTest::keyClicks(population, "3000000000"); // beyond the column's range
    LeaveFor(city);
    QCOMPARE(messages.Titles(), QStringList{NumberRefusalTitle()});
    QTRY_VERIFY(population->hasFocus());
    LeaveFor(city);

    // Drops the refusal message already seen, so the next check of the titles covers only the
    // question about leaving.
    messages.Clear();
    messages.Answer(MsgAnswer::Yes); // back to the field
    // False tells the caller to stay on the screen. The focus returns to the field and the refused
    // text is still there.
    QVERIFY(!screen.SettleRefusedFields());
    QCOMPARE(messages.Titles(), QStringList{"Value Not Stored"});
    QVERIFY(messages.Texts().first().contains("\"Population\""));
    QTRY_VERIFY(population->hasFocus());
    QCOMPARE(population->text(), QStringLiteral("3000000000"));

    LeaveFor(city);
    messages.Clear();
    messages.Answer(MsgAnswer::No); // the value stored before
    // True means that the screen may be left. The box shows the stored 5000 again in its display
    // format, and the refusal is lifted.
    QVERIFY(screen.SettleRefusedFields());
    QCOMPARE(population->text(), QStringLiteral("5,000"));
    QVERIFY(!screen.fields->IsRefused("PROJ_POPL"));
    QCOMPARE(Project("PROJ_POPL").toInt(), 5000);
}

// The widgets here need the full application object that this main creates, unlike tests that run
// without a GUI.
QTEST_MAIN(TstBinder)
#include "tst_binder.moc"

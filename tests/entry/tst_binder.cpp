// The field binder: every kind of bound control loads, stores its value and runs its save
// statements in order; a failing statement stops the rest; computed fields take no keys; the
// screen's activation hooks.
#include "entry/choiceset.h"
#include "entry/codetextcombo.h"
#include "entry/entryscreen.h"
#include "entry/fieldset.h"
#include "entry/textfilter.h"
#include "store/codelists.h"
#include "store/format.h"
#include "store/moddb.h"
#include "store/values.h"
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

QVariant Project(const QString &column)
{
    return Scalar(kWorkingDb, QStringLiteral("SELECT %1 FROM Project").arg(column));
}

// A screen of one field set over Project, counting its activation hooks.
class ProbeScreen : public EntryScreen {
public:
    explicit ProbeScreen(QWidget *parent = nullptr) : EntryScreen({}, {}, parent)
    {
        fields = new FieldSet(QStringLiteral("Project"), this);
        RegisterFields(fields);
        fields->save = [this] { SaveScreen(); };
    }
    FieldSet *fields;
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

private:
    std::unique_ptr<qvtest::TempAppPath> app_;
};

void TstBinder::everyKindLoadsAndStores()
{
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
    QCOMPARE(combo->currentIndex() >= 0, shown);
    if (shown)
        QCOMPARE(screen.fields->Value("BUS_TYPE_DESC"), stored);
    // Typed keys never choose; a pick stores its own column at once.
    QTest::keyClicks(combo, "zz");
    QCOMPARE(combo->currentIndex() >= 0, shown);
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    const CodeEntry third = CodeList(2).at(2);
    QCOMPARE(Project("BUS_TYPE_DESC").toString(),
             ComboStores(stores) == ComboStores::CodeNumber ? third.number.toString() : third.text);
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
    const QString code = PlainNumberText(entry.number.toDouble());
    const QStringList expected = CodeTextOrder(order) == CodeTextOrder::CodeThenText
                                     ? QStringList{code, entry.text}
                                     : QStringList{entry.text, code};
    QCOMPARE(CodeAndTextColumns(combo, 1), expected);
    combo->setCurrentIndex(1);
    screen.fields->FillCombo(combo);
    QCOMPARE(CodeAndTextColumns(combo, 1), expected);
    QCOMPARE(combo->currentText(), entry.text);
    QCOMPARE(screen.fields->Value("BUS_TYPE_KEY"), code);
}

void TstBinder::choiceSetRules_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("selected");
    QTest::newRow("nothing stored: the default") << QVariant() << "Y";
    QTest::newRow("a known code") << QVariant("N") << "N";
    QTest::newRow("an unknown code: the unknown rule") << QVariant("Q") << "";
}

void TstBinder::choiceSetRules()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, selected);
    RunSql(WorkingDb(), "INSERT INTO Project (FRANCHISE_YN) VALUES (?)", {stored});
    ProbeScreen screen;
    auto *set = screen.fields->AddChoice(
        new ChoiceSet("ssoptFranchise", {{"Blank", "", true}, {"Yes", "Y"}, {"No", "N"}},
                      Qt::Horizontal, &screen),
        {.column = "FRANCHISE_YN",
         .onPick = OnPick::OwnColumn,
         .whenEmpty = "Y",
         .whenUnknown = ""});
    screen.fields->Load();
    QCOMPARE(set->Code(), selected);
    set->Button("No")->click();
    QCOMPARE(Project("FRANCHISE_YN").toString(), QStringLiteral("N"));
}

void TstBinder::statementsRunInOrderAndStopAtFailure()
{
    qvtest::ScriptedMessages messages;
    ProbeScreen screen;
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
    QVERIFY(!screen.fields->Save());
    QCOMPARE(messages.Titles(), QStringList{"Save Error"});
    QVERIFY(Project("PROJ_COUNTY").toString().isEmpty()); // statement 2 did not run after 1 failed
    RunSql(WorkingDb(), "DROP TRIGGER refuse");
    QVERIFY(screen.fields->Save());
    QCOMPARE(Project("PROJ_COUNTY").toString(), QStringLiteral("Saline"));
}

void TstBinder::computedFieldTakesNoKeys()
{
    ProbeScreen screen;
    auto *total = screen.fields->Add(
        new QLineEdit(&screen),
        {.column = "EQUITY_TOTAL", .format = "$#,##0;($#,##0)", .computed = true});
    QCOMPARE(total->focusPolicy(), Qt::NoFocus);
    QVERIFY(total->isReadOnly());
    total->setText("$3,500");
    QTest::keyClicks(total, "99");
    QCOMPARE(total->text(), QStringLiteral("$3,500"));
    screen.fields->Load();
    total->setText("$3,500");
    QVERIFY(screen.fields->Save());
    QCOMPARE(Project("EQUITY_TOTAL").toDouble(), 3500.0);
}

void TstBinder::destroyedScreenStillWrites()
{
    {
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
    RunSql(
        WorkingDb(),
        "INSERT INTO Project (PROJ_CITY, PROJ_LOAN_AMT, JOBS_CREATED, BALANCE_DATE, PROJ_PURPOSE, "
        "BUS_TYPE_KEY, FRANCHISE_YN, EXPAND_YN) VALUES ('Salina', 1250, 12, '2002-06-05', "
        "'Purpose', '4', 'N', 1)");
    RunSql(WorkingDb(), "INSERT INTO Loan (GUARANTEE_REQ_7) VALUES (0.0725)");
    ProbeScreen screen;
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
        QCOMPARE(screen.findChild<QWidget *>(w->objectName()), w);
    }
    QCOMPARE(f->Control("BUS_TYPE_KEY"), type);
    QCOMPARE(f->Control("FRANCHISE_YN"), franchise);
    QCOMPARE(expand->text(), QStringLiteral("An Expansion"));
    for (QLineEdit *e : {amount, jobs, percent})
        QVERIFY2(e->alignment() & Qt::AlignRight, qPrintable(e->objectName()));
    for (QLineEdit *e : {city, date})
        QVERIFY2(!(e->alignment() & Qt::AlignRight), qPrintable(e->objectName()));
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
    QVERIFY(f->Save() && loan->Save());
    QCOMPARE(Project("PROJ_LOAN_AMT").toDouble(), 1250.0);
    QCOMPARE(Project("BALANCE_DATE").toString().left(10), QStringLiteral("2002-06-05"));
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
    screen.Unload();
    QCOMPARE(saves, 1);
    QCOMPARE(Project("PROJ_CITY").toString(), QStringLiteral("Hays"));
    QCOMPARE(Project("PROJ_COUNTY").toString(), QStringLiteral("Hays County"));
    QVERIFY(!city->hasFocus());

    county->setFocus();
    QTRY_VERIFY(county->hasFocus());
    county->clearFocus();
    QCOMPARE(saves, 1); // the hooks are detached
}

void TstBinder::activationHooks()
{
    ProbeScreen screen;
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
    const int margin = layout->contentsMargins().left();
    screen.resize(2400, 300);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(city->geometry().right() - caption->geometry().left() <= kReadableFormWidth);
    QCOMPARE(caption->geometry().left() - margin, (2400 - kReadableFormWidth) / 2);
    screen.resize(1000, 300);
    QCoreApplication::processEvents();
    QCOMPARE(layout->contentsMargins().left(), margin);
    QVERIFY(city->geometry().right() > 1000 - 2 * margin - 20);
}

QTEST_MAIN(TstBinder)
#include "tst_binder.moc"

// From typing to paper, one case per group of screens: values typed on the screens are saved into
// a project file, the batch print run writes the forms that print them into a PDF, and the PDF
// read back with pdftotext shows the typed values on their forms, the overflow notices and the
// attachment pages.
#include "entry/appstate.h"
#include "entry/choiceset.h"
#include "entry/gridview.h"
#include "entry/modalwindow.h"
#include "entry/sheet.h"
#include "entry/textfilter.h"
#include "entry/topicmemo.h"
#include "screens/agency/frmagcyadmin.h"
#include "screens/agency/frmagcycivilrights.h"
#include "screens/agency/frmagcycoll.h"
#include "screens/agency/frmagcyequity.h"
#include "screens/agency/frmagcyfeasibility.h"
#include "screens/agency/frmagcyfunds.h"
#include "screens/agency/frmagcymemos.h"
#include "screens/agency/frmagcyprojsum.h"
#include "screens/agency/frmconditions.h"
#include "screens/applicant/frmcompinfo.h"
#include "screens/applicant/frmdebt.h"
#include "screens/applicant/frmenvinfo.h"
#include "screens/applicant/frmfinance.h"
#include "screens/applicant/frmloaninfo.h"
#include "screens/applicant/frmocccomp.h"
#include "screens/applicant/frmprodserv.h"
#include "screens/applicant/frmservices.h"
#include "screens/applicant/frmstock.h"
#include "screentest.h"
#include "project/projectfile.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace qv;
using namespace screentest;

namespace {

// The printed PDF as text: whole with every run of blanks and line breaks made one blank, and
// sheet by sheet (form-feed separated) with runs of blanks made one blank.
struct Printed {
    QString text;
    QStringList sheets;
    // The sheet holding the text, or an empty text.
    QString SheetWith(const QString &text) const
    {
        // The first sheet that matches wins, so the text must be one that names a single sheet.
        // Line breaks are kept in sheets, so a phrase split over two lines is found in text but
        // not here. A missing sheet gives an empty string, on which a test for absent words would
        // pass; callers check for a wanted word first.
        for (const QString &s : sheets)
            if (s.contains(text))
                return s;
        return {};
    }
};

Printed ReadPdf(const QString &pdf)
{
    QProcess p;
    // With -layout the cells of one printed row come out on one line, which lets the checks look
    // for several neighbouring cells in one piece. The last "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Also false when pdftotext cannot be started. The empty result is caught by the caller's
    // check that the printed text is not empty.
    if (!p.waitForFinished(60000))
        return {};
    const QString raw = QString::fromUtf8(p.readAllStandardOutput());
    // The form feed between pages counts as white space for \s, so text runs on across sheets,
    // while blanks takes only spaces and tabs and leaves the form feeds for the split below.
    static const QRegularExpression space(QStringLiteral("\\s+")),
        blanks(QStringLiteral("[ \\t]+"));
    Printed out;
    out.text = QString(raw).replace(space, QStringLiteral(" "));
    out.sheets = QString(raw).replace(blanks, QStringLiteral(" ")).split(QLatin1Char('\f'));
    return out;
}

void ExpectAll(const Printed &printed, const QStringList &expected)
{
    for (const QString &e : expected)
        QVERIFY2(printed.text.contains(e), qPrintable(e));
}

void TypeSheetCell(QLineEdit *cell, const QString &text)
{
    TypeInto(cell, text);
    // The Tab goes to the widget that has the focus, which need not be the cell itself after
    // typing. Leaving the cell this way moves on as a user would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

int NewRow(GridView *grid)
{
    // Rows are counted from 0, so the number of data rows is also the index of the empty entry row
    // below them: with nine rows, 0 to 8, the next is 9. Nothing is added here; the row comes into
    // being when a cell is typed into. Callers keep the index, since the count may change with the
    // first value.
    return grid->Model()->DataRowCount();
}

// --- Discussions, analyses, closing and certificates (agency screens): the project summary, the
// closing report, the civil rights certification and a certificate of incumbency.

void TypeDiscussionsAndAnalyses()
{
    {
        frmAGCYMemos memos;
        QVERIFY(ShowActive(&memos));
        Type(memos.Topics()->Box(), "Owner has run the mill since 1981.");
        QTest::mouseClick(memos.Topics()->Button(9), Qt::LeftButton);
        Type(memos.Topics()->Box(), "Steady regional demand for feed.");
        memos.close();
    }
    {
        frmAGCYEquity equity;
        QVERIFY(ShowActive(&equity));
        Sheet *s = equity.Figures();
        TypeSheetCell(s->Cell("Year_4"), "2001");
        TypeSheetCell(s->Cell("Curr_Assets_4"), "450");
        TypeSheetCell(s->Cell("Non_Curr_Assets_4"), "650");
        TypeSheetCell(s->Cell("InTang_Assets_4"), "100");
        TypeSheetCell(s->Cell("Curr_Liab_4"), "300");
        TypeSheetCell(s->Cell("Non_Curr_Liab_4"), "200");
        equity.close();
    }
    {
        frmAGCYFeasibility repayment;
        QVERIFY(ShowActive(&repayment));
        Sheet *s = repayment.Figures();
        TypeSheetCell(s->Cell("Other_Desc"), "Leases");
        // The check expects 216, 136 and 2.70 from these figures. With 60 and 20 in the two _DS_
        // columns the last two follow from the first: 216 - 80 = 136 and 216 / 80 = 2.70. Changing
        // a figure here means changing the expected texts in CheckDiscussionsAndAnalyses.
        const QList<QPair<const char *, const char *>> typed{
            {"Year4", "2001"},  {"Gross_Revenue_4", "1000"},
            {"CGS_4", "550"},   {"Operating_4", "300"},
            {"Dep_4", "40"},    {"Int_4", "30"},
            {"LOCInt_4", "10"}, {"Rent_4", "6"},
            {"QV_DS_4", "60"},  {"Other_DS_4", "20"}};
        for (const auto &[column, text] : typed)
            TypeSheetCell(s->Cell(QString::fromLatin1(column)), QString::fromLatin1(text));
        repayment.close();
    }
    {
        frmAGCYCivilRights rights;
        QVERIFY(ShowActive(&rights));
        QComboBox *race = rights.Combo(QStringLiteral("RACE"));
        const int i = race->findText(QStringLiteral("Asian or Pacific Islander"));
        race->setCurrentIndex(i);
        // setCurrentIndex does not send activated, which Qt keeps for choices made by the user, so
        // the signal is sent by hand to reach the code connected to it.
        emit race->activated(i);
        TypeInto(Child<QLineEdit>(&rights, "txtOfficeLocation"), "Lincoln Area Office");
        QRadioButton *noMajor = rights.Conclusion()->Button(
            QStringLiteral("No Major Civil Rights Impact is Likely to Result"));
        // Without a position the click would land in the middle of the button, which on a wide
        // button can lie beyond its label and miss. Ten pixels from the left at half height hits
        // the round mark.
        QTest::mouseClick(noMajor, Qt::LeftButton, {}, QPoint(10, noMajor->height() / 2));
        auto *reasons = Child<MemoEdit>(&rights, "txtNoMajorCRImpact");
        Enter(reasons);
        Type(reasons, "No one is displaced by the expansion.");
        rights.close();
    }
    {
        frmAGCYAdmin admin;
        QVERIFY(ShowActive(&admin));
        TypeInto(Child<QLineEdit>(&admin, "txtOfficer1"), "Dana Whitcomb");
        TypeInto(Child<QLineEdit>(&admin, "txtOfficerTitle1"), "Program Director");
        TypeInto(Child<QLineEdit>(&admin, "txtOfficer2"), "Lee Marsh");
        TypeInto(Child<QLineEdit>(&admin, "txtOfficerTitle2"), "State Director");
        TypeInto(Child<QLineEdit>(&admin, "mskDateLoanNoteGuar"), "6/5/2002");
        // Leaves the date field, the last one typed, before the screen closes. The date typed as
        // 6/5/2002 is expected in print with two digits each, as 06/05/2002.
        LeaveTo(Child<QLineEdit>(&admin, "txtCity"));
        admin.close();
    }
}

void CheckDiscussionsAndAnalyses(const Printed &printed)
{
    ExpectAll(printed,
              {// project summary: discussions, equity and repayment analyses
               "Owner has run the mill since 1981.", "Steady regional demand for feed.", "1,000",
               "45.0%", "65.0%", "+ Leases", "216", "136", "2.70",
               // closing report and civil rights certification
               "Asian or Pacific Islander", "Lincoln Area Office",
               "No one is displaced by the expansion.",
               // certificate of incumbency
               "Dana Whitcomb", "Program Director", "Lee Marsh", "State Director", "06/05/2002"});
}

// --- Project summary, funding, collateral and notes, conditions (agency screens): every form.

void TypeFundingAndConditions()
{
    // Set before the first screen is created, so that they all open for this kind of user. It is
    // not undone here: typedValuesArePrinted puts the old user type back after the typing
    // function.
    App().userType = kAgcyEmployee;
    {
        frmAGCYProjSum screen;
        QVERIFY(ShowActive(&screen));
        TypeInto(Child<QLineEdit>(&screen, "txtServicingOffice"), "NE-OMA");
        // These inputs give two printed amounts: 80% of 1,000,000 is 800,000.00, and the fee of 2%
        // is taken on that, 16,000.00, not on the whole loan.
        TypeInto(Child<QLineEdit>(&screen, "mskTotalLoanAmount"), "1000000");
        TypeInto(Child<QLineEdit>(&screen, "mskGuaranteeRecom"), "80");
        TypeInto(Child<QLineEdit>(&screen, "mskFeeRate"), "2");
        LeaveTo(Child<QLineEdit>(&screen, "txtServicingOffice"));
        screen.close();
    }
    {
        frmAGCYFunds screen;
        QVERIFY(ShowActive(&screen));
        TypeCell(screen.FundGrid(), 1, "APPL_AMT", "123456");
        TypeCell(screen.FundGrid(), 1, "AGY_AMT", "654321");
        TypeCell(screen.OtherGrid(), 0, "Source", "Platte County revolving fund");
        screen.close();
    }
    {
        frmAGCYColl screen;
        QVERIFY(ShowActive(&screen));
        TypeCell(screen.NotesGrid(), 0, "NOTE_NUM", "1");
        TypeCell(screen.NotesGrid(), 0, "Lend_Note_Num", "ZX-4711");
        TypeCell(screen.NotesGrid(), 0, "Face_Amount", "1000000");
        screen.close();
    }
    {
        frmConditions screen;
        QVERIFY(ShowActive(&screen));
        auto *box = Child<MemoEdit>(&screen, "txtConditions");
        Enter(box);
        Type(&screen, "Flood insurance on the addition");
        screen.close();
    }
}

void CheckFundingAndConditions(const Printed &printed)
{
    ExpectAll(printed,
              {"NE-OMA", "$800,000.00", "$16,000.00", "$123,456.00", "$654,321.00", "$777,777.00",
               "Platte County revolving fund", "ZX-4711", "Flood insurance on the addition"});
}

// --- Loan Information, Equity & Collateral, Proposed Financing and Debts: form 6150-1.

void TypeLoanScreens()
{
    {
        frmLoanInfo screen;
        QVERIFY(ShowActive(&screen));
        TypeInto(Child<QLineEdit>(&screen, "mskGuaranteeReq"), "85");
        Enter(screen.Purpose());
        QTest::keyClicks(screen.Purpose(), "Quarry Hill plant exceeds our house limit");
        TypeCell(screen.Fees(), 0, 2, "Lender closing fee");
        TypeCell(screen.Fees(), 0, 3, "2750");
        QTest::mouseClick(Child<QRadioButton>(&screen, "optLendLimitNo"), Qt::LeftButton);
        screen.close();
    }
    {
        frmStock screen;
        QVERIFY(ShowActive(&screen));
        // The total equity on the form is 125,000 + 40,500 = 165,500.
        TypeInto(Child<QLineEdit>(&screen, "mskCommonStock"), "125000");
        TypeInto(Child<QLineEdit>(&screen, "mskRetEarnings"), "40500");
        LeaveTo(Child<QLineEdit>(&screen, "mskCommonStock"));
        GridView *grid = screen.Collateral();
        // The printed net value is 90,000 x 75% - 5,000 = 62,500; column 6, where a lien is marked
        // as paid off, is left alone, so the lien is subtracted.
        TypeCell(grid, 0, 2, "90000");
        TypeCell(grid, 0, 3, "Appraisal 2002");
        TypeCell(grid, 0, 4, "75");
        TypeCell(grid, 0, 5, "5000");
        screen.close();
    }
    {
        frmFinance screen;
        QVERIFY(ShowActive(&screen));
        GridView *grid = screen.Finance();
        TypeCell(grid, 0, 1, "Quarry Hill term loan");
        // With 100,000 at 8.5% over 10 years an exact annuity would be about 1,239.86 a month; the
        // form is expected to show $1,240.00, so this payment is a rounded one.
        TypeCell(grid, 0, 3, "100000");
        TypeCell(grid, 0, 4, "8.5");
        PickCell(grid, 0, 8, "360");
        TypeCell(grid, 0, 9, "10");
        PickCell(grid, 0, 10, "Yes");
        // Moves off column 10, so that an editor still open there hands over its value before the
        // screen closes.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        screen.close();
    }
    {
        frmDebt screen;
        QVERIFY(ShowActive(&screen));
        TypeInto(Child<QLineEdit>(&screen, "mskBalanceDate"), "5/31/2002");
        TypeInto(Child<QLineEdit>(&screen, "mskReciv30"), "12345.67");
        // The choice "60 Days or Less" prints as a bare 60 beside the balance date.
        QTest::mouseClick(screen.Terms()->Button("60 Days or Less"), Qt::LeftButton);
        GridView *grid = screen.Debts();
        TypeCell(grid, 0, 1, "Millbrook Savings");
        TypeCell(grid, 0, 2, "48000");
        TypeCell(grid, 0, 5, "7.25");
        screen.close();
    }
}

void CheckLoanScreens(const Printed &printed)
{
    // The texts are matched with blanks collapsed, so one that spans several cells also proves
    // their order and that nothing is printed between them. The X in "X No" is the printed mark in
    // front of the chosen answer.
    ExpectAll(printed, {
                           "85%",                                       // guarantee requested
                           "X No",                                      // not within the limit
                           "Quarry Hill plant exceeds our house limit", // why it is needed
                           "Lender closing fee $2,750.00",              // lender's fee
                           "$125,000.00",                               // common stock
                           "$165,500.00",                               // total equity
                           "Appraisal 2002 75% $5,000.00",              // collateral row
                           "$62,500.00",                                // its net value
                           "Quarry Hill term loan",                     // proposed financing
                           "$1,240.00",                                 // monthly payment
                           "5/31/2002 60",      // balance date and selling terms
                           "$12,345.67",        // receivables 30 days
                           "Millbrook Savings", // debt
                           "7.25%",             // its rate
                       });
}

// --- Lists of the sample project grown past their forms: environmental, product, occupation,
// company and key-people screens; every form.

void TypeListsPastTheirForms()
{
    // Accepts each modal window at once instead of showing it and waiting for a user. The old
    // runner is kept and put back at the end, so that later cases do not inherit this one.
    const ModalRunner previous = SetModalRunner([](QDialog &window) { window.accept(); });
    {
        frmServices screen;
        QVERIFY(ShowActive(&screen));
        GridView *fees = screen.Services();
        const int row = NewRow(fees);
        TypeCell(fees, row, 2, "Quarry Acoustics LLC");
        TypeCell(fees, row, 3, "Noise study for the addition");
        TypeCell(fees, row, 4, "1875");
        TypeCell(fees, row, 5, "Loan proceeds");
        GridView *people = screen.KeyPeople();
        const int person = NewRow(people);
        TypeCell(people, person, 1, "Odile Marchetti");
        TypeCell(people, person, 2, "Sales Director");
        // The bare 2 is an ownership that prints as 2.0%. The pattern in the check refuses a digit
        // or point before the 2, so that 12.0% beside another name does not pass for it.
        TypeCell(people, person, 7, "2");
        screen.close();
    }
    {
        frmEnvInfo screen;
        QVERIFY(ShowActive(&screen));
        Enter(screen.Checklist());
        screen.Checklist()->setCurrentIndex(screen.Checklist()->model()->index(33, 3));
        TypeInto(screen.ShpoDate(), "5/3/2002");
        LeaveTo(screen.Checklist());
        screen.close();
    }
    {
        frmProdServ screen;
        QVERIFY(ShowActive(&screen));
        GridView *products = screen.Products();
        const int row = NewRow(products);
        TypeCell(products, row, 2, "Grain dryer frames");
        TypeCell(products, row, 3, "3523");
        // The areas belong to the product that is current in the other grid, the one just typed.
        // The check looks for "Grain dryer frames SD 100.0%" in one piece, so choosing another
        // product in between would break it.
        TypeCell(screen.Areas(), 0, 2, "SD");
        TypeCell(screen.Areas(), 0, 3, "100");
        screen.close();
    }
    {
        frmOccComp screen;
        QVERIFY(ShowActive(&screen));
        GridView *occupations = screen.Occupations();
        const int row = NewRow(occupations);
        TypeCell(occupations, row, 2, "Industrial painter");
        TypeCell(occupations, row, 3, "5");
        TypeCell(occupations, row, 4, "29900");
        GridView *competitors = screen.Competitors();
        const int comp = NewRow(competitors);
        TypeCell(competitors, comp, 1, "Dakota Fabricators");
        TypeCell(competitors, comp, 3, "Sioux Falls");
        screen.close();
    }
    {
        frmCompInfo screen;
        QVERIFY(ShowActive(&screen));
        MemoEdit *operations = screen.Answer(2);
        Enter(operations);
        // Clears the answer that came with the sample, so that the box holds the six lines below
        // and nothing else.
        operations->selectAll();
        QTest::keyClick(operations, Qt::Key_Delete);
        const QStringList lines{"Cutting and forming",
                                "Robotic welding",
                                "Powder coating",
                                "Final assembly",
                                "Shipping by rail and truck",
                                "Warranty repair of farm equipment parts"};
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(operations, Qt::Key_Return);
            QTest::keyClicks(operations, lines[i]);
        }
        LeaveTo(screen.Answer(0));
        // Once the focus has left the box, the value kept for it is this word in place of the six
        // lines. The full text must survive elsewhere, since the check looks for it on the
        // attachment page.
        QCOMPARE(operations->StoredText(), QStringLiteral("ATTACHMENT"));
        screen.close();
    }
    SetModalRunner(previous);
}

void CheckListsPastTheirForms(const Printed &printed)
{
    // Ten professional services and eight key people overflow page 1 and page 2 of 6150-1.
    const QString services = printed.SheetWith(QStringLiteral("III. PROFESSIONAL SERVICES"));
    // Has to come before the next line: if the sheet were not found, services would be empty, and
    // the test for an absent name would pass without proving anything.
    QVERIFY(services.contains(QStringLiteral("SEE ATTACHMENT")));
    QVERIFY(!services.contains(QStringLiteral("Quarry Acoustics LLC")));
    const QString feeList =
        printed.SheetWith(QStringLiteral("Attachment - Professional Service Fees"));
    QVERIFY2(feeList.contains(QStringLiteral("Quarry Acoustics LLC")), qPrintable(feeList));
    QVERIFY(feeList.contains(QStringLiteral("$1,875.00")));
    // This name is not typed in this case but comes from the sample. The attachment must list the
    // old entries along with the new one, not just those that the form has no room for.
    QVERIFY(feeList.contains(QStringLiteral("Greenfield Business Consultants")));
    QVERIFY(!feeList.contains(
        QStringLiteral("Loan origination fee"))); // the lender's fees print elsewhere
    const QString management = printed.SheetWith(QStringLiteral("IV. MANAGEMENT AND OWNERSHIP"));
    QVERIFY(management.contains(QStringLiteral("SEE ATTACHMENT")));
    const QString peopleList =
        printed.SheetWith(QStringLiteral("Attachment - Key People Information"));
    QVERIFY2(peopleList.contains(QStringLiteral("Odile Marchetti")), qPrintable(peopleList));
    QVERIFY(peopleList.contains(QStringLiteral("Jae-won Park")));
    // An ownership typed as 2 prints with the form's one decimal.
    QVERIFY(peopleList.contains(QRegularExpression(QStringLiteral("(?<![\\d.])2\\.0%"))));

    // The SHPO date, typed on the checklist, on the environmental form.
    QVERIFY(printed.text.contains(QStringLiteral("5/3/2002")));
    QVERIFY(!printed.text.contains(QStringLiteral("4/22/2002")));

    // Products, areas, occupations and competitors on form 6150-2.
    QVERIFY(printed.SheetWith(QStringLiteral("1. PRODUCTS AND SERVICES"))
                .contains(QStringLiteral("Grain dryer frames")));
    const QString market = printed.SheetWith(QStringLiteral("2. MARKET AREAS OF THE PRODUCTS"));
    QVERIFY2(market.contains(QStringLiteral("Grain dryer frames SD 100.0%")), qPrintable(market));
    QVERIFY(market.contains(QStringLiteral("Industrial painter $29,900.00 5")));
    QVERIFY(market.contains(QStringLiteral("Dakota Fabricators")));
    QVERIFY(market.contains(QStringLiteral("Sioux Falls")));

    // The long answer prints as ATTACHMENT in its box and in full on the attachment page of form
    // 6150-2.
    const QString location =
        printed.SheetWith(QStringLiteral("Which carries on the following operations:"));
    QVERIFY(location.contains(QStringLiteral("ATTACHMENT")));
    QVERIFY(printed.text.contains(QStringLiteral("Warranty repair of farm equipment parts")));
    // Picks the sheet by the last line of the answer and looks there for the second, so the answer
    // must be printed together on one sheet.
    QVERIFY(printed.SheetWith(QStringLiteral("Warranty repair of farm equipment parts"))
                .contains(QStringLiteral("Robotic welding")));
}

// One row of the test: the project to start from, the function that types, the forms to print and
// the function that checks the paper. What is typed reaches the check only through the printed
// PDF.
struct PrintCase {
    const char *name;
    bool fromSample; // the sample project is read first, else a new project
    // Handed as it stands to the --forms option, with commas between names or the single word all.
    const char *forms;
    bool quiet; // no message while typing
    void (*type)();
    void (*check)(const Printed &);
};

// The values are matched to the fields by position, so a new field in PrintCase needs a place in
// each row. Adding a row here is enough to have it run.
const PrintCase kCases[] = {
    {"discussions, analyses, closing and certificate", false,
     "summary,closing,civilrights,coi-guarantee", true, TypeDiscussionsAndAnalyses,
     CheckDiscussionsAndAnalyses},
    {"summary, funding, notes and conditions", false, "all", false, TypeFundingAndConditions,
     CheckFundingAndConditions},
    {"loan, equity, financing and debts", false, "partA,partB", false, TypeLoanScreens,
     CheckLoanScreens},
    {"lists of the sample past their forms", true, "all", false, TypeListsPastTheirForms,
     CheckListsPastTheirForms},
};

} // namespace

class TstTypedPrint : public QObject {
    Q_OBJECT
private slots:
    void typedValuesArePrinted_data();
    void typedValuesArePrinted();
};

void TstTypedPrint::typedValuesArePrinted_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCases)); ++i)
        QTest::newRow(kCases[i].name) << i;
}

void TstTypedPrint::typedValuesArePrinted()
{
    QFETCH(int, index);
    const PrintCase &c = kCases[index];
    const QString appData = qEnvironmentVariable("QV_APP_PATH");
    const QString program = appData + QStringLiteral("/QV2000");
    QVERIFY2(QFile::exists(program), qPrintable(appData));
    // The print run reads the office defaults typed here (officers, office): it runs on this
    // application folder, with the program's page definitions.
    qvtest::TempAppPath app;
    QDir().mkpath(app.File(QStringLiteral("reports")));
    for (const QString &f : QDir(appData + QStringLiteral("/reports")).entryList(QDir::Files))
        QFile::copy(appData + QStringLiteral("/reports/") + f,
                    app.File(QStringLiteral("reports/") + f));
    // The sample has to be read before typing, because NewRow counts the rows it brings.
    if (c.fromSample)
        QVERIFY(ReadProjectFile(qEnvironmentVariable("QV_SOURCE_DIR") +
                                QStringLiteral("/samples/expansion.qv2"))
                    .Ok());
    // Kept because the cases run in one process and a typing function may change the user type, as
    // TypeFundingAndConditions does.
    const int userType = App().userType;
    {
        // Answers Yes to messages that appear while typing and keeps them for the quiet check. It
        // goes out of scope before the print run starts.
        qvtest::ScriptedMessages messages(MsgAnswer::Yes);
        c.type();
        App().userType = userType;
        // A failed QVERIFY in the typing function returns only from that function, so the failure
        // has to be asked for here; otherwise half-typed data would go to print.
        if (QTest::currentTestFailed())
            return;
        if (c.quiet)
            QVERIFY2(messages.Seen().isEmpty(),
                     qPrintable(messages.Texts().join(QLatin1Char('|'))));
    }

    const QString project = app.File(QStringLiteral("typed.qv2"));
    QCOMPARE(WriteProjectFile(project), QString());
    const QString pdf = app.File(QStringLiteral("typed.pdf"));
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The print run is a process of its own: it knows only the project file and the application
    // folder, so a value that lives just in a screen's memory and was not saved will be missing on
    // paper.
    run.start(program, {QStringLiteral("--app-path"), app.Path(), QStringLiteral("--print"),
                        project, QStringLiteral("--forms"), QString::fromLatin1(c.forms),
                        QStringLiteral("--pdf"), pdf});
    QVERIFY(run.waitForFinished(240000));
    QVERIFY2(run.exitCode() == 0, run.readAll().constData());
    const Printed printed = ReadPdf(pdf);
    QVERIFY(!printed.text.isEmpty());
    c.check(printed);
}

QTEST_MAIN(TstTypedPrint)
#include "tst_typedprint.moc"

// The package review: for every rule a small project that breaks it and one that keeps it, and
// the sample project reviewing clean of errors.
#include "project/packagereview.h"
#include "db/moddb.h"
#include "project/projectfile.h"
#include "rules/values.h"
#include "support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace qv;

namespace {

// The smallest project that keeps every rule: the required facts and nothing else.
const QStringList kBase{
    "INSERT INTO Borrower (BORR_NAME, BORR_TAX_ID) VALUES ('Hollis Creek Fabrication', "
    "'39-1234567')",
    "INSERT INTO Lender (LEND_NAME, LEND_TAX_ID) VALUES ('First Pell Bank', '39-7654321')",
    "INSERT INTO Project (PROJ_PURPOSE, PROJ_LOAN_AMT) VALUES ('Expand the plant', 500000)",
};

// One funding row, one collateral row, the equity, the guarantee and one balance-sheet year, with
// every stored result as the screens compute it.
const QStringList kConsistentFigures{
    "INSERT INTO Loan_Use (Loan_Use_Key, LOAN_TYPE, APPL_AMT, AGY_AMT, OTHER_AMT, TOTAL_AMT, "
    "PERCENT_OF_TOTAL) "
    "VALUES (1, 'Land', 100, 300, 0, 400, 1)",
    "INSERT INTO Collateral (COLL_KEY, COLLATERAL_TYPE, COLL_MARKET_VALUE, DISCOUNT_FACTOR, "
    "COLL_LIEN, PAID_WITH_AGY, "
    "NET_COLLATERAL_VALUE) VALUES (1, 'Land', 1000, 0.8, 100, 'No', 700)",
    "INSERT INTO Totals (FUND_TOTAL_BORR_CONT, FUND_TOTAL_AGCY_FUNDS, FUND_TOTAL_OTHER_FUNDS, "
    "FUND_TOTAL_TOTAL, "
    "FUND_PER_BORR_CONT, FUND_PER_AGCY_FUNDS, FUND_PER_OTHER_FUNDS, COLL_VALUE, COLL_PRIOR_LIENS, "
    "COLL_NET_VALUE) "
    "VALUES (100, 300, 0, 400, 0.25, 0.75, 0, 1000, 100, 700)",
    "UPDATE Project SET EQUITY_COMMON_STOCK = 250000, EQUITY_RET_EARNINGS = 612000, EQUITY_TOTAL = "
    "862000",
    "INSERT INTO AGCY_PROJ_SUMMARY (Total_Loan_Amount, GUARANTEE_RECOM, Guaranteed_Amount, "
    "FEE_RATE, GUARANTEE_FEE) "
    "VALUES (1000, 0.8, 800, 0.01, 8)",
    "INSERT INTO AGCY_Equity (Curr_Assets_1, Non_Curr_Assets_1, InTang_Assets_1, Curr_Liab_1, "
    "Non_Curr_Liab_1, "
    "Total_Assets_1, Total_Liab_1, Equity_1, Curr_Asset_Ratio_1, Non_Curr_Asset_Ratio_1, "
    "Total_Asset_Ratio_1, "
    "Curr_Liab_Ratio_1, Non_Curr_Liab_Ratio_1, Total_Liab_Ratio_1, Equity_Ratio_1) "
    "VALUES (100, 100, 0, 50, 50, 200, 100, 100, 0.5, 0.5, 1, 0.25, 0.25, 0.5, 0.5)",
};

// Run after kBase, whose single Project row it updates. The loan lies above the $1,000,000 named
// in the market message. The 1 in Num_Employees meets its condition of 50 or more employees, so it
// is not a head count.
const QString kNeedsMarket = "UPDATE Project SET PROJ_LOAN_AMT = 1500000, Num_Employees = 1";

// Runs the statements in order and stops at the first failure, returning the database's error text
// with the statement. A null string means that all of them ran. There is no transaction here, so
// statements before a failure stay in effect.
QString RunAll(const QStringList &statements)
{
    for (const QString &sql : statements) {
        QSqlQuery q(WorkingDb());
        if (!q.exec(sql))
            return q.lastError().text() + " in: " + sql;
    }
    return {};
}

} // namespace

// QTest runs each private slot as a test and calls rules() once for every row that rules_data()
// adds. Each test opens its own TempAppPath, so no project data is carried from one to the next.
class TstPackageReview : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void sortedBySectionAndCounted();
    void commandLineLine();
    void sampleReviewsCleanOfErrors();
};

// Each row names one rule, the statements that shape the project and the problems that this rule
// alone must report. Problems of other rules are filtered out in rules(), so a fixture need not be
// complete otherwise: a row expecting none shows only that its own rule stays silent.
void TstPackageReview::rules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("fixture"); // run after kBase
    // The names read Table.COLUMN, or Table[key].COLUMN when the problem belongs to one keyed row.
    // List order matters because rules() compares the whole list.
    QTest::addColumn<QStringList>("fields");  // FieldName of each problem of the rule, in order
    QTest::addColumn<QString>("message");     // a part of the first problem's message

    const QStringList none;
    // required
    QTest::newRow("required: kept") << "required" << none << none << "";
    // The value is neither NULL nor empty, so a plain emptiness test would accept it. An ID
    // without any digits must count as not entered.
    QTest::newRow("required: tax ID of blanks and a dash")
        << "required" << QStringList{"UPDATE Borrower SET BORR_TAX_ID = '  -       '"}
        << QStringList{"Borrower.BORR_TAX_ID"} << "The borrower's tax ID is not entered.";
    // With no row to read, each required column of the table is still reported by itself, and
    // without a key in brackets.
    QTest::newRow("required: no lender row")
        << "required" << QStringList{"DELETE FROM Lender"}
        << QStringList{"Lender.LEND_NAME", "Lender.LEND_TAX_ID"} << "lender's name";
    // A loan amount of 0 counts as missing, just as NULL does for the purpose.
    QTest::newRow("required: loan amount 0 and no purpose")
        << "required" << QStringList{"UPDATE Project SET PROJ_LOAN_AMT = 0, PROJ_PURPOSE = NULL"}
        << QStringList{"Project.PROJ_PURPOSE", "Project.PROJ_LOAN_AMT"} << "purpose of the loan";

    // loan-amount
    const QStringList agreeing{
        "INSERT INTO Totals (FUND_TOTAL_AGCY_FUNDS) VALUES (500000.6)",
        "INSERT INTO Loan_Term (LOAN_TERM_KEY, LOAN_AMOUNT, LOAN_AGY_YN) VALUES (1, 300000, 1), "
        "(2, 200000, 1), (3, 90000, 0)",
        "INSERT INTO AGCY_PROJ_SUMMARY (Total_Loan_Amount) VALUES (499999.7)"};
    // The projected amount is 500,000 from kBase. The funding total is 0.60 above it and the
    // summary 0.30 below. The financing rows marked LOAN_AGY_YN = 1 add up to 300,000 + 200,000 =
    // 500,000; counting the unmarked 90,000 as well would break the agreement.
    QTest::newRow("loan-amount: four places within $1") << "loan-amount" << agreeing << none << "";
    // NULL, a summary row without the amount and financing without a marked row all mean "no
    // figure". Read as 0, each would differ from the projected 500,000 and be reported.
    QTest::newRow("loan-amount: empty places skipped")
        << "loan-amount"
        << QStringList{"INSERT INTO Totals (FUND_TOTAL_AGCY_FUNDS) VALUES (NULL)",
                       "INSERT INTO AGCY_PROJ_SUMMARY (JOBS) VALUES (3)",
                       "INSERT INTO Loan_Term (LOAN_TERM_KEY, LOAN_AMOUNT, LOAN_AGY_YN) VALUES (1, "
                       "90000, 0)"}
        << none << "";
    QTest::newRow("loan-amount: the summary differs")
        << "loan-amount"
        << QStringList{"INSERT INTO AGCY_PROJ_SUMMARY (Total_Loan_Amount) VALUES (450000)"}
        << QStringList{"AGCY_PROJ_SUMMARY.Total_Loan_Amount"}
        << "The guaranteed loan amount differs: the projected loan amount (General Project Info) "
           "is $500,000.00, the total "
           "loan amount (Project Summary Basic Information) is $450,000.00.";
    // The projected amount and the financing row both say 500,000 and the funding total between
    // them says 480,000. Two pairs therefore disagree, and each is reported at the later place of
    // the pair. The 4 in brackets is the LOAN_TERM_KEY.
    QTest::newRow("loan-amount: one problem per pair")
        << "loan-amount"
        << QStringList{"INSERT INTO Totals (FUND_TOTAL_AGCY_FUNDS) VALUES (480000)",
                       "INSERT INTO Loan_Term (LOAN_TERM_KEY, LOAN_AMOUNT, LOAN_AGY_YN) VALUES (4, "
                       "500000, 1)"}
        << QStringList{"Totals.FUND_TOTAL_AGCY_FUNDS", "Loan_Term[4].LOAN_AMOUNT"} << "$480,000.00";

    // stale-total
    QTest::newRow("stale-total: every result as computed")
        << "stale-total" << kConsistentFigures << none << "";
    // The inputs give 100 + 300 + 0 = 400. Only the row's total is reported: its share of 1 and
    // the grand total of 400 still pass, so they are judged by the recomputed 400 and not by the
    // stored 500. One wrong figure does not set off a chain of problems.
    QTest::newRow("stale-total: funding row total")
        << "stale-total" << kConsistentFigures + QStringList{"UPDATE Loan_Use SET TOTAL_AMT = 500"}
        << QStringList{"Loan_Use[1].TOTAL_AMT"}
        << "The TOTAL of funding row \"Land\" is stored as $500.00 but its inputs give $400.00.";
    // A figure no format can show (near the largest number a value holds) is still named.
    QTest::newRow("stale-total: a row total near the largest number")
        << "stale-total"
        << kConsistentFigures + QStringList{"UPDATE Loan_Use SET TOTAL_AMT = 1e308"}
        << QStringList{"Loan_Use[1].TOTAL_AMT"}
        << "The TOTAL of funding row \"Land\" is stored as " + qv::PlainNumberText(1e308) +
               " but its inputs give $400.00.";
    // As a percentage this would be multiplied by 100, which is beyond the range of a double, so
    // the message falls back to the plain number. The expected value keeps its percent format.
    QTest::newRow("stale-total: a share near the largest number")
        << "stale-total"
        << kConsistentFigures + QStringList{"UPDATE Totals SET FUND_PER_AGCY_FUNDS = 1e308"}
        << QStringList{"Totals.FUND_PER_AGCY_FUNDS"}
        << "stored as " + qv::PlainNumberText(1e308) + " but its inputs give 75.00%";
    // The agency funds are 300 of 400, hence 75.00%. The row shares and the other column shares
    // stay unreported.
    QTest::newRow("stale-total: funding share")
        << "stale-total"
        << kConsistentFigures + QStringList{"UPDATE Totals SET FUND_PER_AGCY_FUNDS = 0.5"}
        << QStringList{"Totals.FUND_PER_AGCY_FUNDS"}
        << "stored as 50.00% but its inputs give 75.00%";
    // The one collateral row nets 1000 * 0.8 - 100 = 700, against the 650 stored here.
    QTest::newRow("stale-total: collateral net total")
        << "stale-total"
        << kConsistentFigures + QStringList{"UPDATE Totals SET COLL_NET_VALUE = 650"}
        << QStringList{"Totals.COLL_NET_VALUE"} << "$650.00";
    // The stored total of 700 is not reported although the row now says 900: the total is checked
    // against the recomputed net of 700.
    QTest::newRow("stale-total: collateral row net")
        << "stale-total"
        << kConsistentFigures + QStringList{"UPDATE Collateral SET NET_COLLATERAL_VALUE = 900"}
        << QStringList{"Collateral[1].NET_COLLATERAL_VALUE"} << "net value of collateral \"Land\"";
    // Here an input changes instead of a result: 250,000 + 612,000 + 1,000 = 863,000, while the
    // stored total stays at 862,000.
    QTest::newRow("stale-total: equity TOTAL")
        << "stale-total"
        << kConsistentFigures + QStringList{"UPDATE Project SET EQUITY_OTHER = 1000"}
        << QStringList{"Project.EQUITY_TOTAL"} << "$862,000.00 but its inputs give $863,000.00";
    // The portion becomes 1000 * 0.9 = 900 against the stored 800. The fee is worked out from that
    // new portion, 900 * 0.01 = 9 against the stored 8, so both are reported.
    QTest::newRow("stale-total: guarantee changed, portion and fee not")
        << "stale-total"
        << kConsistentFigures + QStringList{"UPDATE AGCY_PROJ_SUMMARY SET GUARANTEE_RECOM = 0.9"}
        << QStringList{"AGCY_PROJ_SUMMARY.Guaranteed_Amount", "AGCY_PROJ_SUMMARY.GUARANTEE_FEE"}
        << "$900.00";
    // Assets of 200 less liabilities of 100 give 100. Equity_Ratio_1 stays at 0.5 without a
    // problem, so it too is checked against the recomputed equity and not the stored 90.
    QTest::newRow("stale-total: equity sheet result")
        << "stale-total" << kConsistentFigures + QStringList{"UPDATE AGCY_Equity SET Equity_1 = 90"}
        << QStringList{"AGCY_Equity.Equity_1"}
        << "Equity analysis: Equity_1 (year 1) is stored as 90 but its inputs give 100.";
    // Only year 2 has inputs, and only year 2 is reported. Gross profit is 1000 - 600 = 400. A
    // result left NULL counts as stale once its inputs give a value, and the problems follow the
    // order of the sheet, each profit before its ratio.
    QTest::newRow("stale-total: repayment sheet written without results")
        << "stale-total"
        << QStringList{"INSERT INTO AGCY_Feasibility (Gross_Revenue_2, CGS_2, QV_DS_2) VALUES "
                       "(1000, 600, 100)"}
        << QStringList{"AGCY_Feasibility.Gross_Profit_2", "AGCY_Feasibility.Gross_Profit_Ratio_2",
                       "AGCY_Feasibility.Net_Profit_2",   "AGCY_Feasibility.Net_Profit_Ratio_2",
                       "AGCY_Feasibility.Funds_Avail_2",  "AGCY_Feasibility.Funds_Avail_Ratio_2",
                       "AGCY_Feasibility.Tot_DS_2",       "AGCY_Feasibility.Margin_2",
                       "AGCY_Feasibility.Coverage_2"}
        << "Repayment analysis: Gross_Profit_2 (year 2) is empty but its inputs give 400.";

    // ownership
    QTest::newRow("ownership: 100 % of key people, a life-insured one aside, areas 100 %")
        << "ownership"
        << QStringList{"INSERT INTO Proj_Mgmt (PROJ_MGMT_KEY, MGMT_INSURANCE, MGMT_OWNERSHIP) "
                       "VALUES (1, 'KEY', 0.6), "
                       "(2, 'KEY', 0.4), (3, 'LIFE', 0.5)",
                       "INSERT INTO PRODUCT_OR_OCCUP (PROD_KEY, PROD_TYPE, PROD_NAME) VALUES (1, "
                       "'P', 'Trusses')",
                       "INSERT INTO PRODUCT_AREA (PRODUCT_AREA_KEY, PROD_KEY, SALES_PERCENT) "
                       "VALUES (1, 1, 0.7), (2, 1, 0.3)"}
        << none << "";
    // 0.6 + 0.5 = 1.1. The excess belongs to the sum, so there is one problem, placed on the first
    // key person's row, and not one for each person.
    QTest::newRow("ownership: key people above 100 %")
        << "ownership"
        << QStringList{"INSERT INTO Proj_Mgmt (PROJ_MGMT_KEY, MGMT_INSURANCE, MGMT_OWNERSHIP) "
                       "VALUES (5, 'KEY', 0.6), (6, 'KEY', 0.5)"}
        << QStringList{"Proj_Mgmt[5].MGMT_OWNERSHIP"} << "adds up to 110.00%, more than 100%";
    // Areas are summed for each product separately: product 1 has 0.5 and product 2 has 0.7 + 0.4
    // = 1.1. The problem is placed on the product's row, not on one of its areas.
    QTest::newRow("ownership: a product's areas above 100 %")
        << "ownership"
        << QStringList{"INSERT INTO PRODUCT_OR_OCCUP (PROD_KEY, PROD_TYPE, PROD_NAME) VALUES (1, "
                       "'P', 'Trusses'), (2, 'P', 'Gates')",
                       "INSERT INTO PRODUCT_AREA (PRODUCT_AREA_KEY, PROD_KEY, SALES_PERCENT) "
                       "VALUES (1, 1, 0.5), (2, 2, 0.7), (3, 2, 0.4)"}
        << QStringList{"PRODUCT_OR_OCCUP[2].PROD_NAME"} << "product \"Gates\" add up to 110.00%";

    // percent-range
    QTest::newRow("percent-range: 0, 100 % and a rate")
        << "percent-range"
        << QStringList{"INSERT INTO Loan (GUARANTEE_REQ_7) VALUES (1)",
                       "INSERT INTO AGCY_PROJ_SUMMARY (GUARANTEE_RECOM, FEE_RATE, EFFECTIVE_IR) "
                       "VALUES (0.8, 0, 0.085)",
                       "INSERT INTO Loan_Term (LOAN_TERM_KEY, LOAN_INTEREST) VALUES (1, 0.0725)",
                       "INSERT INTO Collateral (COLL_KEY, DISCOUNT_FACTOR) VALUES (1, 0.8)"}
        << none << "";
    // Rates are stored as fractions, so 8.5 typed for 8.5% reads as 850.00%.
    QTest::newRow("percent-range: a rate stored as 8.5")
        << "percent-range"
        << QStringList{"INSERT INTO Loan_Term (LOAN_TERM_KEY, LOAN_DESC, LOAN_INTEREST) VALUES (3, "
                       "'Term loan', 8.5)"}
        << QStringList{"Loan_Term[3].LOAN_INTEREST"}
        << "The interest rate of financing \"Term loan\" is 850.00%; it must lie between 0% and "
           "100%.";
    // One value below the range and one above it, so both limits are covered.
    QTest::newRow("percent-range: negative discount, fee rate above 100 %")
        << "percent-range"
        << QStringList{"INSERT INTO Collateral (COLL_KEY, DISCOUNT_FACTOR) VALUES (1, -0.1)",
                       "INSERT INTO AGCY_PROJ_SUMMARY (FEE_RATE) VALUES (1.5)"}
        << QStringList{"Collateral[1].DISCOUNT_FACTOR", "AGCY_PROJ_SUMMARY.FEE_RATE"}
        << "discount factor";

    // dates
    QTest::newRow("dates: in order, a step left empty, debt matures later")
        << "dates"
        << QStringList{"INSERT INTO AGCY_PROJ_SUMMARY (Date_Preapp_Received, Date_Appl_Received, "
                       "CLOSING_DATE) "
                       "VALUES ('2002-01-10', '2002-02-01', '2002-06-01')",
                       "INSERT INTO Loan_Debt (LOAN_DEBT_KEY, LOAN_DATE, MATURE_DATE) VALUES (1, "
                       "'2000-01-01', '2010-01-01')"}
        << none << "";
    QTest::newRow("dates: application before preapplication")
        << "dates"
        << QStringList{"INSERT INTO AGCY_PROJ_SUMMARY (Date_Preapp_Received, Date_Appl_Received) "
                       "VALUES ('2002-03-01', '2002-02-01')"}
        << QStringList{"AGCY_PROJ_SUMMARY.Date_Appl_Received"}
        << "The application received date 2/1/2002 is before the preapplication received date "
           "3/1/2002.";
    // An empty step does not end the comparison: with no approval date, closing is compared with
    // the last date entered before it, the application.
    QTest::newRow("dates: closing before application, approval empty")
        << "dates"
        << QStringList{"INSERT INTO AGCY_PROJ_SUMMARY (Date_Appl_Received, CLOSING_DATE) VALUES "
                       "('2002-03-01', '2002-02-01')"}
        << QStringList{"AGCY_PROJ_SUMMARY.CLOSING_DATE"} << "closing date 2/1/2002";
    // Maturity must be strictly later than the loan date, so equal dates are a problem.
    QTest::newRow("dates: debt matures on its loan date")
        << "dates"
        << QStringList{"INSERT INTO Loan_Debt (LOAN_DEBT_KEY, CREDITOR, LOAN_DATE, MATURE_DATE) "
                       "VALUES (2, 'Pell Bank', "
                       "'2005-05-01', '2005-05-01')"}
        << QStringList{"Loan_Debt[2].MATURE_DATE"}
        << "The debt to \"Pell Bank\" matures on 5/1/2005, not after its loan date 5/1/2005.";

    // attachment-lost
    QTest::newRow("attachment-lost: attachment row present")
        << "attachment-lost"
        << QStringList{"INSERT INTO Loan (GUARANTEE_PURPOSE_8) VALUES ('ATTACHMENT')",
                       "INSERT INTO X_attachments (descKey, formID, duplicateNum, memo) VALUES (1, "
                       "1, 0, 'The full text')"}
        << none << "";
    // SQLite's char(13) and char(10) append a line break to the marker. It must still be
    // recognised as ATTACHMENT, and the message quotes it without the break.
    QTest::newRow("attachment-lost: attachment row missing")
        << "attachment-lost"
        << QStringList{"INSERT INTO Loan (GUARANTEE_PURPOSE_8) VALUES ('ATTACHMENT' || char(13) || "
                       "char(10))"}
        << QStringList{"Loan.GUARANTEE_PURPOSE_8"}
        << "\"Item 8 - Why the guarantee is needed\" reads \"ATTACHMENT\" but its attachment is "
           "missing";
    // An attachment row counts only when its keys are those of the field that holds the marker.
    // Merely finding some row in X_attachments is not enough.
    QTest::newRow("attachment-lost: the row of another field does not count")
        << "attachment-lost"
        << QStringList{"UPDATE Project SET COMP_LOCATION_DESC_11B = 'ATTACHMENT'",
                       "INSERT INTO X_attachments (descKey, formID, duplicateNum, memo) VALUES (5, "
                       "2, 0, 'Other text')"}
        << QStringList{"Project.COMP_LOCATION_DESC_11B"} << "Item 11b - Location";

    // market
    const QStringList marketEntered{
        kNeedsMarket,
        "INSERT INTO PRODUCT_OR_OCCUP (PROD_KEY, PROD_TYPE, PROD_NAME) VALUES (1, 'P', 'Trusses'), "
        "(2, 'O', 'Welder')",
        "INSERT INTO PRODUCT_COMP (PROD_COMP_KEY, COMP_NAME) VALUES (1, 'Lakeside Steel')",
        "UPDATE Project SET COMP_ITEM11_CHECK = 'A'"};
    // kBase asks for a loan of 500,000, below the limit, so the missing market entries are no
    // problem.
    QTest::newRow("market: not needed") << "market" << none << none << "";
    QTest::newRow("market: needed and entered") << "market" << marketEntered << none << "";
    // The only row is of type O with a blank name, so neither a product nor an occupation counts
    // as entered. Each lack is a problem of its own at the same column, which is why PROD_NAME is
    // expected twice.
    QTest::newRow("market: needed, nothing entered")
        << "market"
        << QStringList{kNeedsMarket, "INSERT INTO PRODUCT_OR_OCCUP (PROD_KEY, PROD_TYPE, "
                                     "PROD_NAME) VALUES (1, 'O', ' ')"}
        << QStringList{"PRODUCT_OR_OCCUP.PROD_NAME", "PRODUCT_OR_OCCUP.PROD_NAME",
                       "PRODUCT_COMP.COMP_NAME", "Project.COMP_ITEM11_CHECK"}
        << "The project needs the market sections (a loan above $1,000,000 and 50 or more "
           "employees), but no product or "
           "service is entered.";

    // environment
    QTest::newRow("environment: other items yes, item 14 no")
        << "environment"
        << QStringList{"INSERT INTO ENV_INFO (ENV_INFO_KEY, ENV_KEY, YES_BOX, NO_BOX, UNKNOWN_BOX) "
                       "VALUES (1, '14', 0, 1, 0), "
                       "(2, '13', 1, 0, 0), (3, '27', 0, 0, 1)"}
        << none << "";
    // schedule, last-payment: what the schedule window and the printed schedule say of a loan.
    const QString loan = "INSERT INTO LOAN_TERM (LOAN_TERM_KEY, LOAN_DESC, LOAN_AMOUNT, "
                         "LOAN_INTEREST, INTEREST_DAYS, LOAN_TERM, FIRST_PAYMENT_DATE, "
                         "LOAN_PAYMENT) VALUES (2, 'Term loan', %1, %2, %3, 20, '2002-10-01', %4)";
    // The four-argument arg() fills %1 to %4 in one pass: amount, interest rate, INTEREST_DAYS and
    // payment.
    QTest::newRow("schedule: the program's payment")
        << "schedule" << QStringList{loan.arg("1850000", "0.0775", "365", "15077.5")} << none << "";
    // The stored 99 is taken as 99 percent here: 1,850,000 * 0.99 / 12 = 152,625.00 of interest in
    // the first month. "Loan 1" is the loan's position in the list, since its key is 2.
    QTest::newRow("schedule: $1 a month on $1.85M at 99 %")
        << "schedule" << QStringList{loan.arg("1850000", "99", "360", "1")}
        << QStringList{"Loan_Term[2].LOAN_PAYMENT"}
        << "Loan 1 - Term loan has no amortization schedule: The payment of $1.00 does not cover "
           "the first month's interest of $152,625.00: the loan would never be paid off.";
    // 999,999,999,999.99 * 0.99 / 12 rounds to 82,500,000,000.00, so the message must still write
    // out amounts of this size in full.
    QTest::newRow("schedule: $1 a month on 999,999,999,999.99 at 99 %")
        << "schedule" << QStringList{loan.arg("999999999999.99", "99", "360", "1")}
        << QStringList{"Loan_Term[2].LOAN_PAYMENT"}
        << "does not cover the first month's interest of $82,500,000,000.00";
    // The rate is what stops the schedule, yet the problem is placed on LOAN_PAYMENT like the
    // rule's other problems. The payment is NULL, so the rate must be refused without one.
    QTest::newRow("schedule: a rate of 1e300")
        << "schedule" << QStringList{loan.arg("1850000", "1e300", "360", "NULL")}
        << QStringList{"Loan_Term[2].LOAN_PAYMENT"} << "The interest rate is above 100% a year.";
    // Only the amount is entered. The rule stays silent instead of reporting a loan without a
    // schedule.
    QTest::newRow("schedule: no term is the required rules' business")
        << "schedule"
        << QStringList{"INSERT INTO LOAN_TERM (LOAN_TERM_KEY, LOAN_AMOUNT) VALUES (1, 5000)"}
        << none << "";
    QTest::newRow("last-payment: the program's payment")
        << "last-payment" << QStringList{loan.arg("1850000", "0.0775", "365", "15077.5")} << none
        << "";
    // The payment is 15,077.50 - 15,000.00 = 77.50 a month too low. What stays unpaid gathers in
    // the last payment, so the schedule exists and only this rule objects.
    QTest::newRow("last-payment: $15,000 where the payment is $15,077.50")
        << "last-payment" << QStringList{loan.arg("1850000", "0.0775", "365", "15000")}
        << QStringList{"Loan_Term[2].LOAN_PAYMENT"}
        << "Loan 1 - Term loan: The payment of $15,000.00 leaves a last payment of $52,539.62; "
           "the program's payment of $15,077.50 ($77.50 more a month) pays the loan off at the "
           "term.";
    // Both answers, Unknown and Yes, are reported for these items, at the box that was ticked,
    // while No on item 14 is not. The brackets hold ENV_INFO_KEY, not the item number in ENV_KEY.
    QTest::newRow("environment: item 21 unknown, item 32 yes")
        << "environment"
        << QStringList{"INSERT INTO ENV_INFO (ENV_INFO_KEY, ENV_KEY, YES_BOX, NO_BOX, UNKNOWN_BOX) "
                       "VALUES (1, '14', 0, 1, 0), "
                       "(2, '21', 0, 0, 1), (3, '32', 1, 0, 0)"}
        << QStringList{"ENV_INFO[2].UNKNOWN_BOX", "ENV_INFO[3].YES_BOX"}
        << "Item 21 is answered \"Unknown\". Contacting the AGCY Fieldhaven early, in almost all "
           "cases, will result in "
           "lessening the time needed to process the Environmental Review.";
}

// Builds the project from kBase and the row's fixture, reviews all of it and keeps only the
// problems of the rule under test. Their fields must match exactly; of the messages, only a part
// of the first is compared.
void TstPackageReview::rules()
{
    QFETCH(QString, rule);
    QFETCH(QStringList, fixture);
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    qvtest::TempAppPath app;
    QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
    // kBase has to run first because many fixtures update or delete the rows it inserts.
    const QString error = RunAll(kBase + fixture);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const PackageReview review = ReviewPackage();
    // A table that could not be read would yield no problems and make a row expecting none pass
    // for the wrong reason.
    QVERIFY2(review.readErrors.isEmpty(), qPrintable(review.readErrors.join('\n')));
    QStringList found;
    QString firstMessage;
    for (const ReviewProblem &p : review.problems) {
        // Checked before the filter, so it holds for the problems of every rule. It also lets an
        // empty firstMessage below mean that none has been taken yet.
        QVERIFY2(!p.message.isEmpty(), qPrintable(p.FieldName()));
        if (p.rule != rule)
            continue;
        if (firstMessage.isEmpty())
            firstMessage = p.message;
        found.append(p.FieldName());
    }
    // Comparing the lists covers number, order and repeats in one step.
    QCOMPARE(found, fields);
    QVERIFY2(firstMessage.contains(message), qPrintable(firstMessage));
}

void TstPackageReview::sortedBySectionAndCounted()
{
    qvtest::TempAppPath app;
    // An empty project: the required facts are missing (sections 5, 0, 7), item 26 is answered Yes
    // (a notice of section 9) and the repayment sheet is stale (a warning of section 21).
    const QString error =
        RunAll({"INSERT INTO ENV_INFO (ENV_INFO_KEY, ENV_KEY, YES_BOX) VALUES (1, '26', 1)",
                "INSERT INTO AGCY_Feasibility (Gross_Profit_1) VALUES (5)"});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const PackageReview review = ReviewPackage();
    QList<int> sections;
    for (const ReviewProblem &p : review.problems)
        sections.append(p.section);
    // Lender, borrower and project each lack two required facts, giving two problems in each of
    // sections 0, 5 and 7. Sections are sorted by number, so the lender comes first.
    QCOMPARE(sections, (QList<int>{0, 0, 5, 5, 7, 7, 9, 21}));
    QCOMPARE(review.problems.first().FieldName(),
             QStringLiteral("Lender.LEND_NAME")); // rule order within a section
    // The six missing facts are the errors; with one warning and one notice they account for all
    // eight problems.
    QCOMPARE(review.Count(ReviewSeverity::Error), 6);
    QCOMPARE(review.Count(ReviewSeverity::Warning), 1);
    QCOMPARE(review.Count(ReviewSeverity::Notice), 1);
    QVERIFY(review.NeedsAttention());
}

// A line holds four fields split by tabs: severity, section title, field name and message. Tabs
// and line breaks inside the message must therefore go, or one problem would spread over several
// fields or lines.
void TstPackageReview::commandLineLine()
{
    // The values follow the member order of ReviewProblem: rule, severity, section, table, column,
    // row key, message. The rule does not appear in the printed line.
    ReviewProblem p{"dates", ReviewSeverity::Warning, 6, "Loan_Debt", "MATURE_DATE",
                    2,       "Two\tlines\r\nhere"};
    // Each control character becomes one space, so the CR LF pair leaves two.
    QCOMPARE(ReviewLine(p),
             QStringLiteral(
                 "warning\tDebts & Receivable Info\tLoan_Debt[2].MATURE_DATE\tTwo lines  here"));
    // Section 0 is a real section with its own title, not a mark for "no section". With a null row
    // key the brackets disappear from the field name.
    p.section = 0;
    p.rowKey = QVariant();
    p.severity = ReviewSeverity::Notice;
    QCOMPARE(ReviewLine(p).section('\t', 0, 2),
             QStringLiteral("notice\tLender Information\tLoan_Debt.MATURE_DATE"));
}

void TstPackageReview::sampleReviewsCleanOfErrors()
{
    qvtest::TempAppPath app;
    InitUnusedFieldList();
    // QV_SOURCE_DIR must point to the source tree. When it is unset the path starts at /samples
    // and the read fails in the check below.
    const ReadResult read =
        ReadProjectFile(qEnvironmentVariable("QV_SOURCE_DIR") + "/samples/expansion.qv2");
    QVERIFY2(read.Ok() && read.Clean(), qPrintable(read.error));
    const PackageReview review = ReviewPackage();
    // Collected so that a failing count prints every problem found, not just the number.
    QStringList lines;
    for (const ReviewProblem &p : review.problems)
        lines.append(ReviewLine(p));
    QVERIFY2(review.readErrors.isEmpty(), qPrintable(review.readErrors.join('\n')));
    QVERIFY2(review.Count(ReviewSeverity::Error) == 0, qPrintable(lines.join('\n')));
    // Warnings are held to zero as well, which is stricter than the test's name. Notices are
    // allowed.
    QVERIFY2(review.Count(ReviewSeverity::Warning) == 0, qPrintable(lines.join('\n')));
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstPackageReview)
#include "tst_packagereview.moc"

/*
 * Shows six years of condensed income statements and derives profits, funds available, debt
 * service, margin and coverage from them. RepaymentSheet declares the lines and their columns; the
 * Sheet calls Recompute to fill the computed lines and SaveScreen to write the AGCY_Feasibility
 * row. Opening the screen shows the stored figures without recalculating them. A button runs
 * TakeScheduledDebtService, which fetches payments from the project's loan schedules, enters them
 * for the two projected years and saves.
 */
#include "screens/agency/frmagcyfeasibility.h"

#include "entry/screenregistry.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/sections.h"
#include "entry/sheet.h"
#include "screens/registration.h"
#include "rules/message.h"
#include "rules/repaymentcalc.h"
#include "project/schedules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kTable = QStringLiteral("AGCY_Feasibility");

// Sets what the lines have in common. Ratio, RMA column, heading, format and bold type are added
// by RepaymentSheet on the lines that need them.
SheetLine Line(const QString &caption, const QString &name, const QString &pattern,
               bool computed = false)
{
    SheetLine l;
    l.caption = caption;
    l.name = name;
    l.pattern = pattern;
    l.computed = computed;
    return l;
}

// Declares the lines, with %1 standing for the year number from 1 to 6. Recompute and SaveScreen
// depend on these column names, so a change here has to be followed there.
SheetDecl RepaymentSheet()
{
    SheetDecl s;
    s.table = kTable;
    s.yearHeadings = {QStringLiteral("Historic 3"),  QStringLiteral("Historic 2"),
                      QStringLiteral("Historic 1"),  QStringLiteral("Current"),
                      QStringLiteral("Projected 1"), QStringLiteral("Projected 2")};
    // The year columns of this table have no underscore, Year1 to Year6, and SaveScreen has to use
    // the same pattern.
    s.yearPattern = QStringLiteral("Year%1");
    SheetLine grossProfit = Line(QStringLiteral("Gross Profit"), QStringLiteral("GrossProfit"),
                                 QStringLiteral("Gross_Profit_%1"), true);
    grossProfit.ratioPattern = QStringLiteral("Gross_Profit_Ratio_%1");
    grossProfit.rmaColumn = QStringLiteral("Gross_Profit_RMA");
    grossProfit.bold = true;
    SheetLine netProfit = Line(QStringLiteral("Net Profit"), QStringLiteral("NetProfit"),
                               QStringLiteral("Net_Profit_%1"), true);
    netProfit.ratioPattern = QStringLiteral("Net_Profit_Ratio_%1");
    netProfit.rmaColumn = QStringLiteral("Net_Profit_RMA");
    netProfit.bold = true;
    SheetLine depreciation =
        Line(QStringLiteral("+ Depreciation"), QStringLiteral("Dep"), QStringLiteral("Dep_%1"));
    depreciation.heading = QStringLiteral("Add Back");
    SheetLine other = Line(QStringLiteral("+"), QStringLiteral("Rent"), QStringLiteral("Rent_%1"));
    // This line has a label column besides its amounts: the label is kept in Other_Desc, the
    // amounts in Rent_1 to Rent_6. SaveScreen stores the label together with the year names.
    other.labelColumn = QStringLiteral("Other_Desc");
    SheetLine funds = Line(QStringLiteral("Funds Available"), QStringLiteral("FundsAvail"),
                           QStringLiteral("Funds_Avail_%1"), true);
    funds.ratioPattern = QStringLiteral("Funds_Avail_Ratio_%1");
    // The name breaks the pattern of the other two RMA columns, and SaveScreen has to repeat it
    // exactly.
    funds.rmaColumn = QStringLiteral("Funds_Avail_Profit_RMA");
    funds.bold = true;
    // An input line although its values can come from the loan schedules: the button fills years 5
    // and 6, and the cells remain open for typing.
    SheetLine qvDebt =
        Line(QStringLiteral("QV Debt Service"), QStringLiteral("QVDS"), QStringLiteral("QV_DS_%1"));
    qvDebt.heading = QStringLiteral("Debt Service Ability (comparing historical/projected Funds "
                                    "Available with projected Debt Service)");
    SheetLine coverage = Line(QStringLiteral("Coverage"), QStringLiteral("Coverage"),
                              QStringLiteral("Coverage_%1"), true);
    // Coverage is a plain ratio and not an amount in $1,000's, so it gets a format with two
    // decimals.
    coverage.format = QStringLiteral("##0.00");
    coverage.bold = true;
    SheetLine debtService = Line(QStringLiteral("Debt Service"), QStringLiteral("TotDS"),
                                 QStringLiteral("Tot_DS_%1"), true);
    debtService.bold = true;
    SheetLine margin =
        Line(QStringLiteral("Margin"), QStringLiteral("Margin"), QStringLiteral("Margin_%1"), true);
    margin.bold = true;
    // The doubled ampersand in "Operating && Other Expenses" is Qt's way of writing a literal one,
    // since a single & can mark a shortcut key.
    s.lines = {
        Line(QStringLiteral("Gross Revenue"), QStringLiteral("GrossRevenue"),
             QStringLiteral("Gross_Revenue_%1")),
        Line(QStringLiteral("CGS"), QStringLiteral("CGS"), QStringLiteral("CGS_%1")),
        grossProfit,
        Line(QStringLiteral("Operating && Other Expenses"), QStringLiteral("Operating"),
             QStringLiteral("Operating_%1")),
        netProfit,
        depreciation,
        Line(QStringLiteral("+ All Interest"), QStringLiteral("Int"), QStringLiteral("Int_%1")),
        Line(QStringLiteral("- Interest/LOC"), QStringLiteral("LOCInt"),
             QStringLiteral("LOCInt_%1")),
        other,
        funds,
        qvDebt,
        Line(QStringLiteral("Continuing Debt"), QStringLiteral("OtherDS"),
             QStringLiteral("Other_DS_%1")),
        debtService,
        margin,
        coverage};
    return s;
}

} // namespace

frmAGCYFeasibility::frmAGCYFeasibility(QWidget *parent)
    : EntryScreen(QStringLiteral("frmAGCYFeasibility"), QStringLiteral("Repayment Analysis"),
                  parent)
{
    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Repayment Analysis"));
    outer->addWidget(SectionLabel(
        QStringLiteral("lblHeading"),
        QStringLiteral(
            "Historical and Projected Income Statements (in $1,000's)   * All ratios are "
            "Compared to Gross Revenue"),
        this));
    sheet_ = new Sheet(QStringLiteral("picSheet"), RepaymentSheet(), this);
    // Connects the general sheet to this screen: compute fills the computed lines, save writes the
    // row.
    sheet_->compute = [this] { Recompute(); };
    sheet_->save = [this] { SaveScreen(); };
    RegisterFields(sheet_->Fields());
    outer->addWidget(sheet_);
    // The guaranteed loans' payments of loan years 1 and 2 into "QV Debt Service" of the two
    // projected years: only on this click, which overwrites what those two cells hold.
    auto *takeRow = new QHBoxLayout;
    auto *take = new QPushButton(QStringLiteral("Proposed Debt Service from Schedules"), this);
    take->setObjectName(QStringLiteral("cmdScheduleDebtService"));
    take->setToolTip(QStringLiteral(
        "Puts the payments of the first and second loan year of the guaranteed loans' "
        "amortization schedules into QV Debt Service, Projected 1 and Projected 2"));
    // Stays empty until figures have been taken. A refused attempt leaves the text of an earlier
    // one in place.
    taken_ = new QLabel(this);
    taken_->setObjectName(QStringLiteral("lblScheduleDebtService"));
    takeRow->addWidget(take);
    takeRow->addWidget(taken_, 1);
    outer->addLayout(takeRow);
    connect(take, &QPushButton::clicked, this, &frmAGCYFeasibility::TakeScheduledDebtService);
    outer->addStretch(1);

    // The figures show as stored; nothing is recomputed until an amount is left.
    sheet_->Show(sheet_->Fields()->Load());
    // The sheet is asked for inputs first, because first() must not be called on an empty list.
    if (!sheet_->TabOrder().isEmpty())
        sheet_->TabOrder().first()->setFocus(); // the first input of year 1
}

// Goes through the six years, whichever cell was changed. For each one the lambda supplies the
// amounts by column name, AnalyseRepayment works out the year and RepaymentResults names the
// column that each result belongs to. The results go into the sheet only; saving is a separate
// step.
void frmAGCYFeasibility::Recompute()
{
    const SheetNumber number = [this](const QString &column) { return sheet_->Number(column); };
    for (int y = 1; y <= Sheet::kYears; ++y)
        for (const auto &[column, value] :
             RepaymentResults(AnalyseRepayment(IncomeStatementYearOf(number, y)), y))
            sheet_->SetResult(column, value);
}

// Two checks come before the first write, so a refusal leaves both cells as they were: no
// guaranteed loan may lack its schedule, and at least one has to contribute.
void frmAGCYFeasibility::TakeScheduledDebtService()
{
    int count = 0;
    const QList<LoanSchedule> loans = ProposedLoanSchedules();
    // A guaranteed loan without a schedule is named, never left out of the sum without a word.
    QStringList refused;
    // One guaranteed loan without a schedule stops the whole step. With three loans, two of them
    // guaranteed and one of those two without a schedule, the message names that one and nothing
    // is taken. A loan without guarantee does not block, schedule or not.
    for (const LoanSchedule &loan : loans)
        if (loan.guaranteed && !loan.schedule.Ok())
            refused.append(loan.title + QStringLiteral(" has no amortization schedule: ") +
                           loan.schedule.error);
    if (!refused.isEmpty()) {
        ShowMessage(QStringLiteral("The debt service is not taken from the schedules.\n\n") +
                        refused.join(QLatin1Char('\n')),
                    QStringLiteral("Proposed Debt Service"), MsgIcon::Information);
        return;
    }
    // Asks for two loan years; count receives the number of loans behind the sums. Entry 0 is the
    // first loan year, entry 1 the second.
    const QList<qint64> thousands = GuaranteedDebtService(loans, 2, &count);
    // Reached when no loan is guaranteed, since the list of refusals is empty then as well.
    // Without this check the two cells would be overwritten with no loan behind the figures.
    if (count == 0) {
        ShowMessage(
            QStringLiteral(
                "No guaranteed loan of Proposed Financing has an amortization schedule (amount, "
                "rate and term, and \"AGCY Guarantee\" Yes)."),
            QStringLiteral("Proposed Debt Service"), MsgIcon::Information);
        return;
    }
    // Years 5 and 6 are Projected 1 and Projected 2. If the schedules give 84 and 86, QV_DS_5
    // receives "84" and QV_DS_6 "86". Recompute is not called here, so the computed lines depend
    // on SetTyped passing the change on before SaveScreen runs.
    sheet_->SetTyped(QStringLiteral("QV_DS_5"), QString::number(thousands[0]));
    sheet_->SetTyped(QStringLiteral("QV_DS_6"), QString::number(thousands[1]));
    SaveScreen();
    // The second argument supplies the plural ending, and for one loan an empty text fills its
    // place. Two loans with 84 and 86 give "Taken from 2 guaranteed loan schedules: 84 and 86
    // ($1,000's)."
    taken_->setText(
        QStringLiteral("Taken from %1 guaranteed loan schedule%2: %3 and %4 ($1,000's).")
            .arg(count)
            .arg(count == 1 ? QString() : QStringLiteral("s"))
            .arg(thousands[0])
            .arg(thousands[1]));
}

void frmAGCYFeasibility::SaveScreen()
{
    if (!sheet_->CanSave())
        return;
    // One list for each update: labels, typed amounts, RMA figures, computed amounts and ratios.
    // The typed group alone covers 9 x 6 = 54 columns. A line added to RepaymentSheet needs its
    // columns here too, otherwise this method does not store them.
    const QList<QStringList> statements{
        Sheet::YearColumns(QStringLiteral("Year%1")) + QStringList{QStringLiteral("Other_Desc")},
        Sheet::YearColumns(QStringList{QStringLiteral("Gross_Revenue_%1"), QStringLiteral("CGS_%1"),
                                       QStringLiteral("Operating_%1"), QStringLiteral("Rent_%1"),
                                       QStringLiteral("Dep_%1"), QStringLiteral("Int_%1"),
                                       QStringLiteral("QV_DS_%1"), QStringLiteral("Other_DS_%1"),
                                       QStringLiteral("LOCInt_%1")}),
        {QStringLiteral("Gross_Profit_RMA"), QStringLiteral("Net_Profit_RMA"),
         QStringLiteral("Funds_Avail_Profit_RMA")},
        Sheet::YearColumns(
            QStringList{QStringLiteral("Gross_Profit_%1"), QStringLiteral("Net_Profit_%1"),
                        QStringLiteral("Funds_Avail_%1"), QStringLiteral("Tot_DS_%1"),
                        QStringLiteral("Margin_%1"), QStringLiteral("Coverage_%1")}),
        Sheet::YearColumns(QStringList{QStringLiteral("Gross_Profit_Ratio_%1"),
                                       QStringLiteral("Net_Profit_Ratio_%1"),
                                       QStringLiteral("Funds_Avail_Ratio_%1")})};
    // The groups run in the order of the list. The first error is reported and ends the method, so
    // later groups are not attempted.
    for (const QStringList &columns : statements) {
        const QString e = RunUpdate(WorkingDb(), kTable, sheet_->Assigns(columns));
        if (!e.isEmpty()) {
            ReportSaveError(kTable, e);
            return;
        }
    }
}

// Registers the factory only; the screen is built when its section asks for it.
void RegisterRepaymentScreen()
{
    RegisterScreen(kSecRepayment,
                   [](QWidget *parent) -> QWidget * { return new frmAGCYFeasibility(parent); });
}

} // namespace qv

/*
 * Edits four tables on one form, with one FieldSet each for Borrower, Lender, Project and
 * AGCY_PROJ_SUMMARY. The constructor declares the fields, lays them out in three frames and then
 * loads the rows; the layout finds controls by column name, so the declarations have to come
 * first. Leaving an amount or rate field runs Recompute, which shows the derived amounts and keeps
 * their numbers in computed_. SaveScreen writes the tables in a fixed order and puts the kept
 * numbers in place of the formatted texts. Leaving the screen saves it as well.
 */
#include "screens/agency/frmagcyprojsum.h"

#include "entry/amountoffer.h"
#include "entry/fields.h"
#include "entry/screenregistry.h"
#include "entry/choiceset.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/sections.h"
#include "screens/registration.h"
#include "rules/format.h"
#include "db/moddb.h"
#include "rules/projsummarycalc.h"
#include "rules/values.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace qv {

namespace {

// A Qt input mask: each 0 accepts a digit but does not demand one, and the character after the
// semicolon fills the empty places. Nine digits and the dash make ten characters, the maxLength of
// the field that uses it.
const QString kTaxIdMask = QStringLiteral("00-0000000;_");
// The numbers of the code lists behind the four combos, passed as codeList where each combo is
// declared.
constexpr int kLenderTypeList = 15;
constexpr int kInterestBasisList = 9;
constexpr int kFeePurposeList = 17;
constexpr int kRateCodeList = 18;

// Choices with the hidden "Blank" that stands for no answer.
QList<Choice> WithBlank(QList<Choice> choices)
{
    // The list came in by value, so the caller's choices are not touched. Blank goes last, with an
    // empty code, and the visible answers keep their order.
    choices.append({QStringLiteral("Blank"), QString(), true});
    return choices;
}

// The reading order of a form: rows top to bottom, in a row the columns left to right.
struct Placed {
    // The grid cell used as the sort key, counted from 0.
    int row, column;
    QWidget *field;
};
// Sorts its own copy by row and then column, and appends to what order already holds, so the
// controls of earlier frames stay in front. For example, (5, 2) comes before (5, 5), and both come
// before (6, 0). The sort is stable: two fields given the same cell keep the order in which they
// were listed.
void AppendInReadingOrder(QList<Placed> placed, QList<QWidget *> &order)
{
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        return std::tie(a.row, a.column) < std::tie(b.row, b.column);
    });
    for (const Placed &p : placed)
        order.append(p.field);
}

} // namespace

frmAGCYProjSum::frmAGCYProjSum(QWidget *parent)
    : EntryScreen(QStringLiteral("frmAGCYProjSum"),
                  QStringLiteral("Project Summary Basic Information"), parent)
{
    // Each table's fields are declared in the order its save statement writes them.
    borrower_ = new FieldSet(QStringLiteral("Borrower"), this);
    lender_ = new FieldSet(QStringLiteral("Lender"), this);
    project_ = new FieldSet(QStringLiteral("Project"), this);
    summary_ = new FieldSet(QStringLiteral("AGCY_PROJ_SUMMARY"), this);
    // The save hook of every set is the save of the whole screen. A save that starts from a field
    // of any one table therefore writes all four in the fixed order and with the numbers from
    // computed_.
    for (FieldSet *set : {borrower_, lender_, project_, summary_}) {
        RegisterFields(set);
        set->save = [this] { SaveScreen(); };
    }
    // Both declaring methods must run before LayOut, which looks the controls up by column and
    // also uses idField_ and idType_, set in DeclarePartyFields.
    DeclarePartyFields();
    DeclareSummaryFields();
    LayOut();

    // The screen creates each table's row the first time it is opened.
    const QSqlRecord row = summary_->Load();
    // Starts computed_ with the stored numbers, so that a save without any recalculation writes
    // them back as read and not as the fields format them. A null column gets no entry; SaveScreen
    // then takes that column's value from its field, until Recompute supplies a number.
    for (const char *column : {"LOAN_TO_JOB_RATIO", "Guaranteed_Amount", "GUARANTEE_FEE"})
        if (!row.value(QLatin1String(column)).isNull())
            computed_.insert(QString::fromLatin1(column),
                             row.value(QLatin1String(column)).toDouble());
    // The returned rows are not needed for these three sets, because none of them has a computed
    // column.
    project_->Load();
    lender_->Load();
    borrower_->Load();
}

void frmAGCYProjSum::DeclarePartyFields()
{
    // Statement 1: Borrower.
    borrower_->Line("txtBorrName", {.column = "BORR_NAME", .maxLength = 100});
    borrower_->Masked("mskStateCode", {.column = "STATE_CODE", .selectAll = true, .maxLength = 2});
    // Declared without a mask because the right one depends on the ID type; the beforeEnter and
    // beforeLeave hooks below handle it. Eleven characters leave room for nine digits with two
    // dashes, the longer of the two forms.
    idField_ = borrower_->Masked("mskBorrTaxId",
                                 {.column = "BORR_TAX_ID", .selectAll = true, .maxLength = 11});
    borrower_->Masked("mskCountyCode",
                      {.column = "COUNTY_CODE", .selectAll = true, .maxLength = 3});
    // Kept in a member because EnterIdField reads its code: "T" selects one mask, while "S" and
    // the empty code of Blank both select the other.
    idType_ =
        borrower_->Choice("ssoptBorrIdType",
                          WithBlank({{QStringLiteral("Tax ID Number"), QStringLiteral("T")},
                                     {QStringLiteral("Social Security"), QStringLiteral("S")}}),
                          {.column = "BORR_ID_TYPE", .onPick = OnPick::Screen});
    borrower_->Line("txtBorrState", {.column = "BORR_STATE", .maxLength = 2});
    borrower_->Line("txtBorrCounty", {.column = "BORR_COUNTY", .maxLength = 35});
    // The hook belongs to the whole set and receives the line edit being entered, so the
    // comparison keeps the ID mask away from the other borrower fields.
    borrower_->beforeEnter = [this](QLineEdit *e) {
        if (e == idField_)
            EnterIdField(e);
    };
    borrower_->beforeLeave = [this](QLineEdit *e) {
        if (e == idField_)
            LeaveIdField(e);
    };

    // Statement 2: Lender.
    lender_->Line("txtLendContact", {.column = "LEND_CONTACT_NAME", .maxLength = 50});
    lender_->Line("txtLendCity", {.column = "LEND_CITY", .maxLength = 35});
    lender_->Line("txtLendState", {.column = "LEND_STATE", .maxLength = 2});
    lender_->Line("txtLendZip", {.column = "LEND_ZIP", .maxLength = 10});
    lender_->Line("txtLendAddress", {.column = "LEND_ADDRESS", .maxLength = 50});
    lender_->Line("txtLendName", {.column = "LEND_NAME", .maxLength = 100});
    lender_->Masked("mskLendCongDistrict", {.column = "LEND_CONG_DISTRICT",
                                            .selectAll = true,
                                            .format = kCountFormat,
                                            .maxLength = 2});
    lender_->Masked(
        "mskLendTaxId",
        {.column = "LEND_TAX_ID", .selectAll = true, .mask = kTaxIdMask, .maxLength = 10});
    lender_->Masked("mskLendPhone",
                    {.column = "LEND_CONTACT_PHONE", .selectAll = true, .maxLength = 14});
    lender_->Masked("mskLendExt",
                    {.column = "LEND_CONTACT_EXT", .selectAll = true, .maxLength = 4});
    lender_->Combo("sscboLenderType", {.column = "LENDER_TYPE_CODE",
                                       .codeList = kLenderTypeList,
                                       .codeAndText = true,
                                       .save = 0});

    // Statement 3: Project.
    project_->Masked("mskProjCongDistrict",
                     {.column = "PROJ_CONG_DISTRICT", .selectAll = true, .maxLength = 5});
}

void frmAGCYProjSum::DeclareSummaryFields()
{
    // Statement 4: AGCY_PROJ_SUMMARY.
    FieldSet *s = summary_;
    // Two callbacks, because the loan to job ratio depends only on the loan amount and the number
    // of jobs. Those two fields use recomputeAll; the percentages and rates use recompute, which
    // leaves the ratio as it stands.
    const auto recompute = [this] { Recompute(false); };
    const auto recomputeAll = [this] { Recompute(true); };
    // Whole percentages show as "80%"; a fraction of a percent typed stays ("1.5%"), so no
    // typed rate is rounded away when the field is saved.
    const QString wholePercent = QStringLiteral("0.##%");
    s->Line("txtServicingOffice", {.column = "SERVICING_OFFICE", .maxLength = 10});
    s->Choice("ssoptLaborClear",
              WithBlank({{QStringLiteral("Yes"), QStringLiteral("Yes")},
                         {QStringLiteral("No"), QStringLiteral("No")},
                         {QStringLiteral("Not Applicable"), QStringLiteral("N/A")}}),
              {.column = "Labor_Clear", .onPick = OnPick::Screen});
    s->Choice("ssoptNOConcur",
              WithBlank({{QStringLiteral("Yes"), QStringLiteral("Yes")},
                         {QStringLiteral("No"), QStringLiteral("No")}}),
              {.column = "NO_Concur", .onPick = OnPick::Screen});
    s->Choice("ssoptStateAllot",
              WithBlank({{QStringLiteral("Yes"), QStringLiteral("Yes")},
                         {QStringLiteral("No"), QStringLiteral("No")}}),
              {.column = "State_Allot", .onPick = OnPick::Screen});
    s->Masked("mskPriorityPoints", {.column = "PRIORITY_POINTS", .selectAll = true});
    s->Percent("mskGuaranteeRecom",
               {.column = "GUARANTEE_RECOM", .format = wholePercent, .onLeave = recompute});
    s->Masked(
        "mskJobs",
        {.column = "JOBS", .selectAll = true, .format = kCountFormat, .onLeave = recomputeAll});
    s->Date("mskDatePreapp", {.column = "Date_Preapp_Received"});
    s->Date("mskDateSiteVisit", {.column = "Date_Site_Visit"});
    s->Date("mskDateApplReceived", {.column = "Date_Appl_Received"});
    s->Masked("mskLastPopulation",
              {.column = "Last_Population", .selectAll = true, .format = kCountFormat});
    // The computed fields have no onLeave: their text is set by Recompute, and their saved number
    // comes from computed_ when it has an entry for the column.
    s->Masked("mskLoanToJobRatio",
              {.column = "LOAN_TO_JOB_RATIO", .format = kMoneyFormat, .computed = true});
    s->Masked("mskTotalLoanAmount", {.column = "Total_Loan_Amount",
                                     .selectAll = true,
                                     .format = kMoneyFormat,
                                     .onLeave = recomputeAll});
    // Left empty, it offers the loan amount another screen holds (F4 takes it).
    OfferLoanAmount(s->Field(QStringLiteral("Total_Loan_Amount")), kSecProjectSummary);
    s->Masked("mskGuaranteedAmount",
              {.column = "Guaranteed_Amount", .format = kMoneyFormat, .computed = true});
    s->Percent("mskFeeRate", {.column = "FEE_RATE", .format = wholePercent, .onLeave = recompute});
    // The three interest rates are not inputs of Recompute. Leaving one of them works out the
    // portion and the fee again from the loan, guarantee percentage and fee rate on the screen.
    s->Percent("mskNoteIRGuaranteed",
               {.column = "NOTE_IR_GUARANTEED", .format = kRateFormat, .onLeave = recompute});
    s->Percent("mskNoteIRNotGuar",
               {.column = "NOTE_IR_NOT_GUAR", .format = kRateFormat, .onLeave = recompute});
    s->Masked("mskGuaranteeFee",
              {.column = "GUARANTEE_FEE", .format = kMoneyFormat, .computed = true});
    s->Percent("mskEffectiveIR",
               {.column = "EFFECTIVE_IR", .format = kRateFormat, .onLeave = recompute});
    // Approval and closing show m/d/yyyy but are not checked when left.
    s->Masked("mskApprovalDate",
              {.column = "APROVAL_DATE", .selectAll = true, .format = kDateFormat});
    s->Masked("mskClosingDate",
              {.column = "CLOSING_DATE", .selectAll = true, .format = kDateFormat});
    s->Masked("mskMaturityDate", {.column = "MATURITY_DATE", .selectAll = true});
    s->Masked("mskRepaymentPeriod", {.column = "REPAYMENT_PERIOD", .selectAll = true});
    s->Combo("sscboInterestBasis", {.column = "INTEREST_BASIS",
                                    .codeList = kInterestBasisList,
                                    .stores = ComboStores::CodeText,
                                    .codeAndText = true,
                                    .save = 0});
    s->Combo("sscboIRCode",
             {.column = "IR_CODE", .codeList = kRateCodeList, .codeAndText = true, .save = 0});
    s->Combo("sscboGuarPurposeCode", {.column = "GUAR_PURPOSE_CODE",
                                      .codeList = kFeePurposeList,
                                      .codeAndText = true,
                                      .save = 0});
}

QLabel *frmAGCYProjSum::Cap(const char *name, const char *text)
{
    // The screen is the label's first parent; adding the label to a frame's grid moves it to that
    // frame, as Qt layouts do.
    return Caption(QString::fromLatin1(name), QString::fromLatin1(text), this);
}

void frmAGCYProjSum::LayOut()
{
    // In the order the officer reads and tabs through it.
    QList<QWidget *> order;
    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Project Summary Basic Information"));
    // The frames carry no name: the Lender lock of the agency sections knows no frame prefix and
    // would report each one as an unknown control. They only hold the controls it locks.
    outer->addWidget(LenderFrame(order));
    // Each frame method appends its controls to order, so the sequence of these calls is also the
    // tab sequence between the frames: lender, borrower, summary.
    outer->addWidget(BorrowerFrame(order));
    outer->addWidget(SummaryFrame(order), 1);

    // Has to wait until all three frames have added their controls.
    ChainTabOrder(order);      // the computed fields stay out
    // The list cannot be empty here: LenderFrame appends eleven controls, starting with the
    // lender's tax ID.
    order.first()->setFocus(); // the screen opens at its first field
}

// A field and a second one with its caption in one cell ("Phone … Extension:").
QHBoxLayout *frmAGCYProjSum::Pair(QWidget *first, QLabel *caption, QWidget *second)
{
    // Created without a parent; the caller's addLayout puts it into a grid, which then owns it.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(first);
    row->addSpacing(12); // a caption between two fields keeps clear of the one before it
    // The caption passed in belongs to the second field. The caller sets the buddy of the first
    // field's caption itself.
    caption->setBuddy(second);
    row->addWidget(caption);
    row->addWidget(second);
    // Takes up the rest of the cell, so both fields stay together at its left edge.
    row->addStretch(1);
    return row;
}

QWidget *frmAGCYProjSum::LenderFrame(QList<QWidget *> &order)
{
    // The grid is three pairs of columns: captions in 0, 2 and 4, fields in 1, 3 and 5. The
    // lender's name spans three columns from column 3, so it reaches the right edge.
    auto *frame = Frame(QString(), QString(), this);
    auto *l = new QGridLayout(frame);
    FormGrid(l);
    AddRow(l, 0, Cap("lblLendTaxId", "Lender Tax ID Num"),
           Narrow(lender_->Field("LEND_TAX_ID"), 12), 0, 1);
    AddRow(l, 0, Cap("lblLendName", "Lender Name"), lender_->Field("LEND_NAME"), 2, 3);
    AddRow(l, 1, Cap("lblLenderType", "Lender Type Code"),
           lender_->Control(QStringLiteral("LENDER_TYPE_CODE")), 0, 1);
    AddRow(l, 1, Cap("lblLendContact", "Contact Name"), lender_->Field("LEND_CONTACT_NAME"), 2, 1);
    // Phone and State are placed by hand because their cells hold a layout with two fields. A
    // label's buddy must be a widget, so it is set to the first field of the pair.
    QLabel *lblPhone = Cap("lblLendPhone", "Phone");
    lblPhone->setBuddy(lender_->Field("LEND_CONTACT_PHONE"));
    l->addWidget(lblPhone, 1, 4, Qt::AlignRight);
    l->addLayout(Pair(Narrow(lender_->Field("LEND_CONTACT_PHONE"), 15),
                      Cap("lblLendExt", "Extension:"),
                      Narrow(lender_->Field("LEND_CONTACT_EXT"), 5)),
                 1, 5);
    AddRow(l, 2, Cap("lblLendAddress", "Lender Address"), lender_->Field("LEND_ADDRESS"), 0, 1);
    AddRow(l, 2, Cap("lblLendCity", "City"), lender_->Field("LEND_CITY"), 2, 1);
    QLabel *lblState = Cap("lblLendState", "State");
    lblState->setBuddy(lender_->Field("LEND_STATE"));
    l->addWidget(lblState, 2, 4, Qt::AlignRight);
    l->addLayout(Pair(Narrow(lender_->Field("LEND_STATE"), 4), Cap("lblLendZip", "Zip"),
                      Narrow(lender_->Field("LEND_ZIP"), 11)),
                 2, 5);
    AddRow(l, 3, Cap("lblLendCongDistrict", "Lender Congression District"),
           Narrow(lender_->Field("LEND_CONG_DISTRICT"), 5), 0, 1);
    // Only the field columns stretch, in equal shares; the caption columns keep the width their
    // labels need.
    l->setColumnStretch(1, 2);
    l->setColumnStretch(3, 2);
    l->setColumnStretch(5, 2);
    // The tab order within the frame, which follows the rows from left to right. Control is used
    // instead of Field because the lender type is a combo and Field returns a line edit. A field
    // added to the grid also needs an entry here, or it is missing from the chain.
    for (const char *column : {"LEND_TAX_ID", "LEND_NAME", "LENDER_TYPE_CODE", "LEND_CONTACT_NAME",
                               "LEND_CONTACT_PHONE", "LEND_CONTACT_EXT", "LEND_ADDRESS",
                               "LEND_CITY", "LEND_STATE", "LEND_ZIP", "LEND_CONG_DISTRICT"})
        order.append(lender_->Control(QLatin1String(column)));
    return frame;
}

QWidget *frmAGCYProjSum::BorrowerFrame(QList<QWidget *> &order)
{
    // This field stands among the borrower's but belongs to the Project set, so it is loaded and
    // saved with that table.
    QLineEdit *projDistrict = project_->Field(QStringLiteral("PROJ_CONG_DISTRICT"));
    auto *frame = Frame(QString(), QString(), this);
    auto *b = new QGridLayout(frame);
    FormGrid(b);
    AddRow(b, 0, Cap("lblBorrName", "Borrower Name"), borrower_->Field("BORR_NAME"), 0, 3);
    // The ID type and the number share one cell, and the caption's buddy is the number field.
    auto *idRow = new QHBoxLayout;
    idRow->setContentsMargins(0, 0, 0, 0);
    idRow->addWidget(idType_);
    idRow->addWidget(Narrow(idField_, 13));
    idRow->addStretch(1);
    QLabel *lblId = Cap("lblBorrTaxId", "Borrower ID Num");
    lblId->setBuddy(idField_);
    b->addWidget(lblId, 0, 4, Qt::AlignRight);
    b->addLayout(idRow, 0, 5);
    AddRow(b, 1, Cap("lblStateCode", "State Code"), Narrow(borrower_->Field("STATE_CODE"), 4), 0,
           1);
    AddRow(b, 1, Cap("lblBorrState", "State"), Narrow(borrower_->Field("BORR_STATE"), 4), 2, 1);
    AddRow(b, 1, Cap("lblProjCongDistrict", "Borrower Congression District"),
           Narrow(projDistrict, 7), 4, 1);
    AddRow(b, 2, Cap("lblCountyCode", "County Code"), Narrow(borrower_->Field("COUNTY_CODE"), 5), 0,
           1);
    AddRow(b, 2, Cap("lblBorrCounty", "County"), borrower_->Field("BORR_COUNTY"), 2, 1);
    b->setColumnStretch(1, 1);
    b->setColumnStretch(3, 2);
    b->setColumnStretch(5, 2);
    // idType_ comes before idField_ because the mask is chosen from the type at the moment the
    // number is entered. In the usual tab sequence the type is thus already picked.
    order << borrower_->Field("BORR_NAME") << idType_ << idField_ << borrower_->Field("STATE_CODE")
          << borrower_->Field("BORR_STATE") << projDistrict << borrower_->Field("COUNTY_CODE")
          << borrower_->Field("BORR_COUNTY");
    return frame;
}

QWidget *frmAGCYProjSum::SummaryFrame(QList<QWidget *> &order)
{
    auto *frame = Frame(QString(), QString(), this);
    auto *s = new QGridLayout(frame);
    FormGrid(s);
    // The three columns are read row by row: the fields of a row left to right, then the next row.
    // Left: office, points, jobs and dates; middle: amounts and rates; right: closing and
    // clearances.
    const struct {
        // The cell of the caption; the field goes into the column to its right. {3, 2} puts "Fee
        // Rate" in column 2 and its field in column 3.
        int row, column;
        const char *name, *caption, *field;
        int width; // characters; 0: the field's own width
    } cells[] = {
        {0, 0, "lblServicingOffice", "Servicing Office Code", "SERVICING_OFFICE", 11},
        {1, 0, "lblPriorityPoints", "Priority Points Score", "PRIORITY_POINTS", 8},
        {2, 0, "lblJobs", "Number of Jobs Create or Saved", "JOBS", 10},
        {3, 0, "lblLastPopulation", "Last Census Population", "Last_Population", 10},
        {4, 0, "lblLoanToJobRatio", "Loan to Job Ratio", "LOAN_TO_JOB_RATIO", 16},
        {5, 0, "lblDatePreapp", "Date Preapplication Received", "Date_Preapp_Received", 11},
        {6, 0, "lblDateSiteVisit", "Date of Field Visit", "Date_Site_Visit", 11},
        {7, 0, "lblDateApplReceived", "Date Application Received", "Date_Appl_Received", 11},
        {0, 2, "lblTotalLoanAmount", "Total Loan Amount", "Total_Loan_Amount", 16},
        {1, 2, "lblGuaranteeRecom", "Per of Guarantee", "GUARANTEE_RECOM", 8},
        {2, 2, "lblGuaranteedAmount", "Guaranteed Portion", "Guaranteed_Amount", 16},
        {3, 2, "lblFeeRate", "Fee Rate", "FEE_RATE", 8},
        {4, 2, "lblGuaranteeFee", "Guarantee Fee", "GUARANTEE_FEE", 16},
        {5, 2, "lblNoteIRGuaranteed", "Note IR - Guaranteed", "NOTE_IR_GUARANTEED", 11},
        {6, 2, "lblNoteIRNotGuar", "IR - Non-Guaranteed", "NOTE_IR_NOT_GUAR", 11},
        {7, 2, "lblEffectiveIR", "Borrower Effective IR", "EFFECTIVE_IR", 11},
        {8, 2, "lblInterestBasis", "Interest Basis", "INTEREST_BASIS", 0},
        {9, 2, "lblIRCode", "Interest Rate Code", "IR_CODE", 0},
        {10, 2, "lblGuarPurposeCode", "Guarantee Fee Purpose Code", "GUAR_PURPOSE_CODE", 0},
        {0, 4, "lblApprovalDate", "Date of Approval", "APROVAL_DATE", 11},
        {1, 4, "lblClosingDate", "Date of Loan Closing", "CLOSING_DATE", 11},
        {2, 4, "lblMaturityDate", "Maturity Date", "MATURITY_DATE", 16},
        {3, 4, "lblRepaymentPeriod", "Repayment Period", "REPAYMENT_PERIOD", 16}};
    QList<Placed> reading;
    for (const auto &c : cells) {
        // Control returns whatever widget the column has. The cast gives null for the three
        // combos, which are then placed at their own width, as any entry with width 0 would be.
        QWidget *field = summary_->Control(QLatin1String(c.field));
        auto *edit = qobject_cast<QLineEdit *>(field);
        AddRow(s, c.row, Cap(c.name, c.caption), edit && c.width ? Narrow(edit, c.width) : field,
               c.column, 1);
        // The caption's column is enough as a key, since the order needs only the left to right
        // sequence of the column pairs.
        reading.append({c.row, c.column, field});
    }
    // Each clearance: its question over its answers.
    const struct {
        // The row of the question; its answers go one row lower. The questions in rows 4, 6 and 8
        // and the answers in 5, 7 and 9 lie below the four date and period fields, which fill rows
        // 0 to 3 of the same columns.
        int row;
        const char *name, *caption, *column;
    } clearances[] = {
        {4, "lblLaborClear", "Dept. of Labor Clearance", "Labor_Clear"},
        {6, "lblNOConcur", "National Office Concurrence Required?", "NO_Concur"},
        {8, "lblStateAllot", "State Allocation Adequate to Fund Loan?", "State_Allot"}};
    for (const auto &c : clearances) {
        QLabel *caption = Cap(c.name, c.caption);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QWidget *set = summary_->Control(QLatin1String(c.column));
        s->addWidget(caption, c.row, 4, 1, 2);
        s->addWidget(set, c.row + 1, 5);
        // The set is a container, so the caption's buddy is the first radio button found inside
        // it. If there is none, the caption simply has no buddy.
        if (QRadioButton *first = set->findChild<QRadioButton *>())
            caption->setBuddy(first);
        // Listed under the row of the answers, not that of the question. The labor clearance at
        // (5, 5) is therefore reached after the guaranteed note rate at (5, 2) and before the
        // field visit date at (6, 0).
        reading.append({c.row + 1, 5, set});
    }
    // Sorted only now, when both tables are in the list, so that the clearances fall between the
    // rows of the other fields.
    AppendInReadingOrder(reading, order);
    s->setColumnMinimumWidth(1, 130);
    s->setColumnStretch(5, 1);
    // Row 11 is empty, the last field being in row 10. It takes the spare height and keeps the
    // rows above it together at the top.
    s->setRowStretch(11, 1);
    return frame;
}

void frmAGCYProjSum::EnterIdField(QLineEdit *edit)
{
    // The type is read on each entry, so a type changed in the meantime takes effect the next time
    // the number field is entered.
    PutIdNumberMask(edit, idType_->Code() == QLatin1String("T"));
}

void frmAGCYProjSum::LeaveIdField(QLineEdit *edit)
{
    // The counterpart of EnterIdField, run from the beforeLeave hook. It needs no ID type, so it
    // works the same way if the type has changed since the field was entered.
    TakeIdNumberMask(edit);
}

void frmAGCYProjSum::Recompute(bool loanToJob)
{
    // From the values on the screen; the money fields show the results under their format.
    const double loan = NumberFromText(summary_->Text(QStringLiteral("Total_Loan_Amount")));
    // Keeps the number and shows its text in one step, so that the two cannot drift apart. The
    // insert replaces the earlier number for the column. SaveScreen relies on this entry; without
    // it the formatted text would decide what is stored.
    auto show = [this](const char *column, double value) {
        computed_.insert(QString::fromLatin1(column), value);
        summary_->SetText(QString::fromLatin1(column), FormatValue(value, kMoneyFormat));
    };
    // Skipped when only a percentage or rate was left; the ratio on the screen and its entry in
    // computed_ then both stay unchanged.
    if (loanToJob)
        show("LOAN_TO_JOB_RATIO",
             LoanToJobRatio(loan, NumberFromText(summary_->Text(QStringLiteral("JOBS")))));
    const double portion =
        GuaranteedPortion(loan, NumberFromText(summary_->Text(QStringLiteral("GUARANTEE_RECOM"))));
    // The portion comes first because the fee is figured on it and not on the whole loan. The fee
    // gets the number itself, not the text just shown in the field, so the display format does not
    // affect it.
    show("Guaranteed_Amount", portion);
    show("GUARANTEE_FEE",
         GuaranteeFee(portion, NumberFromText(summary_->Text(QStringLiteral("FEE_RATE")))));
}

void frmAGCYProjSum::SaveScreen()
{
    // Borrower, Lender, Project, then the summary; the first failure stops the rest.
    for (FieldSet *set : {borrower_, lender_, project_})
        if (!set->Save())
            return;
    // The summary does not go through Save like the other three sets, because its assignments have
    // to be adjusted before the update runs.
    QList<SqlAssign> assigns = summary_->Assigns(summary_->StatementColumns(1));
    // Replaces the value of each column that has an entry in computed_; other columns keep what
    // their field gave. If computed_ holds 33333.3333 for a ratio, that number is stored even when
    // the field shows fewer decimals. Letter case is ignored in the comparison, as the column
    // names here mix upper and lower case.
    for (SqlAssign &a : assigns)
        for (auto it = computed_.cbegin(); it != computed_.cend(); ++it)
            if (a.column.compare(it.key(), Qt::CaseInsensitive) == 0)
                a.value = it.value();
    // RunUpdate returns its error as text, which goes to ReportSaveError together with the table
    // name, whatever the outcome.
    const QString e = RunUpdate(WorkingDb(), summary_->Table(), assigns);
    ReportSaveError(summary_->Table(), e);
}

void frmAGCYProjSum::OnDeactivation()
{
    // Leaving the screen writes all four tables, in the same order as an explicit save.
    SaveScreen();
}

void RegisterProjectSummaryScreen()
{
    // The section constant is the one DeclareSummaryFields passes to OfferLoanAmount, so a change
    // of section has to be made in both places.
    RegisterScreen(kSecProjectSummary, [](QWidget *parent) { return new frmAGCYProjSum(parent); });
}

} // namespace qv

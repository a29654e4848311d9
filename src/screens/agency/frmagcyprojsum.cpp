#include "screens/agency/frmagcyprojsum.h"

#include "entry/fields.h"
#include "entry/screenregistry.h"
#include "entry/choiceset.h"
#include "entry/codetextcombo.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/sections.h"
#include "screens/agency/agencyscreens.h"
#include "store/format.h"
#include "store/moddb.h"
#include "store/projsummarycalc.h"
#include "store/values.h"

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

const QString kMoney = QStringLiteral("$#,##0.00;($#,##0.00)");
const QString kDate = QStringLiteral("m/d/yyyy");
const QString kTaxIdMask = QStringLiteral("00-0000000;_");
constexpr int kLenderTypeList = 15;
constexpr int kInterestBasisList = 9;
constexpr int kFeePurposeList = 17;
constexpr int kRateCodeList = 18;

} // namespace

frmAGCYProjSum::frmAGCYProjSum(QWidget *parent) : EntryScreen(parent)
{
    setObjectName(QStringLiteral("frmAGCYProjSum"));
    setWindowTitle(QStringLiteral("Project Summary Basic Information"));
    BuildForm();
    // The screen creates each table's row the first time it is opened.
    const QSqlRecord row = summary_->Load();
    for (const char *column : {"LOAN_TO_JOB_RATIO", "Guaranteed_Amount", "GUARANTEE_FEE"})
        if (!row.value(QLatin1String(column)).isNull())
            computed_.insert(QString::fromLatin1(column), row.value(QLatin1String(column)).toDouble());
    project_->Load();
    lender_->Load();
    borrower_->Load();
}

void frmAGCYProjSum::BuildForm()
{
    // Each table's fields are declared in the order its save statement writes them.
    borrower_ = new FieldSet(QStringLiteral("Borrower"), this);
    lender_ = new FieldSet(QStringLiteral("Lender"), this);
    project_ = new FieldSet(QStringLiteral("Project"), this);
    summary_ = new FieldSet(QStringLiteral("AGCY_PROJ_SUMMARY"), this);
    RegisterFields(borrower_);
    RegisterFields(lender_);
    RegisterFields(project_);
    RegisterFields(summary_);

    auto line = [this](FieldSet *set, const QString &name, FieldSpec decl) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        if (decl.kind != kTextField) {
            decl.selectAll = true;
            if (!decl.format.isEmpty() && !IsDateFormat(decl.format))
                e->setAlignment(Qt::AlignRight);
        }
        return set->Add(e, decl);
    };
    auto text = [&](FieldSet *set, const QString &name, const QString &column, int length) {
        return line(set, name, {.column = column, .kind = kTextField, .maxLength = length});
    };
    auto masked = [&](FieldSet *set, const QString &name, const QString &column, int length = 0,
                      const QString &format = {}) {
        return line(set, name, {.column = column, .kind = kMaskedField, .format = format, .maxLength = length});
    };
    auto percent = [&](const QString &name, const QString &column, const QString &format) {
        return line(summary_, name,
                    {.column = column, .kind = kPercentField, .format = format, .onLeave = [this] { Recompute(false); }});
    };
    auto combo = [this](FieldSet *set, const QString &name, const QString &column, int list, ComboStores stores) {
        auto *c = new QComboBox(this);
        c->setObjectName(name);
        set->AddCombo(c, {.column = column, .codeList = list, .stores = stores, .save = 0, .onPick = OnPick::OwnColumn});
        ShowCodeAndText(c);
        return c;
    };
    auto choices = [this](const QString &name, QList<Choice> list) {
        list.append({QStringLiteral("Blank"), QString(), true});
        return new ChoiceSet(name, list, Qt::Horizontal, this);
    };

    // Statement 1: Borrower.
    QLineEdit *borrName = text(borrower_, "txtBorrName", "BORR_NAME", 100);
    QLineEdit *stateCode = masked(borrower_, "mskStateCode", "STATE_CODE", 2);
    idField_ = masked(borrower_, "mskBorrTaxId", "BORR_TAX_ID", 11);
    QLineEdit *countyCode = masked(borrower_, "mskCountyCode", "COUNTY_CODE", 3);
    idType_ = choices(QStringLiteral("ssoptBorrIdType"), {{QStringLiteral("Tax ID Number"), QStringLiteral("T")},
                                                          {QStringLiteral("Social Security"), QStringLiteral("S")}});
    borrower_->AddChoice(idType_, {.column = "BORR_ID_TYPE", .onPick = OnPick::Screen});
    QLineEdit *borrState = text(borrower_, "txtBorrState", "BORR_STATE", 2);
    QLineEdit *borrCounty = text(borrower_, "txtBorrCounty", "BORR_COUNTY", 35);
    borrower_->beforeEnter = [this](QLineEdit *e) {
        if (e == idField_)
            EnterIdField(e);
    };
    borrower_->beforeLeave = [this](QLineEdit *e) {
        if (e == idField_)
            LeaveIdField(e);
    };

    // Statement 2: Lender.
    QLineEdit *contact = text(lender_, "txtLendContact", "LEND_CONTACT_NAME", 50);
    QLineEdit *city = text(lender_, "txtLendCity", "LEND_CITY", 35);
    QLineEdit *state = text(lender_, "txtLendState", "LEND_STATE", 2);
    QLineEdit *zip = text(lender_, "txtLendZip", "LEND_ZIP", 10);
    QLineEdit *address = text(lender_, "txtLendAddress", "LEND_ADDRESS", 50);
    QLineEdit *lendName = text(lender_, "txtLendName", "LEND_NAME", 100);
    QLineEdit *lendDistrict = masked(lender_, "mskLendCongDistrict", "LEND_CONG_DISTRICT", 2, QStringLiteral("#,##0"));
    QLineEdit *lendTaxId = line(lender_, "mskLendTaxId",
                                {.column = "LEND_TAX_ID", .kind = kMaskedField, .mask = kTaxIdMask, .maxLength = 10});
    QLineEdit *phone = masked(lender_, "mskLendPhone", "LEND_CONTACT_PHONE", 14);
    QLineEdit *ext = masked(lender_, "mskLendExt", "LEND_CONTACT_EXT", 4);
    QComboBox *lenderType = combo(lender_, "sscboLenderType", "LENDER_TYPE_CODE", kLenderTypeList, ComboStores::CodeNumber);

    // Statement 3: Project.
    QLineEdit *projDistrict = masked(project_, "mskProjCongDistrict", "PROJ_CONG_DISTRICT", 5);

    // Statement 4: AGCY_PROJ_SUMMARY.
    QLineEdit *office = text(summary_, "txtServicingOffice", "SERVICING_OFFICE", 10);
    auto *labor = choices(QStringLiteral("ssoptLaborClear"), {{QStringLiteral("Yes"), QStringLiteral("Yes")},
                                                              {QStringLiteral("No"), QStringLiteral("No")},
                                                              {QStringLiteral("Not Applicable"), QStringLiteral("N/A")}});
    auto *concur = choices(QStringLiteral("ssoptNOConcur"),
                           {{QStringLiteral("Yes"), QStringLiteral("Yes")}, {QStringLiteral("No"), QStringLiteral("No")}});
    auto *allot = choices(QStringLiteral("ssoptStateAllot"),
                          {{QStringLiteral("Yes"), QStringLiteral("Yes")}, {QStringLiteral("No"), QStringLiteral("No")}});
    summary_->AddChoice(labor, {.column = "Labor_Clear", .onPick = OnPick::Screen});
    summary_->AddChoice(concur, {.column = "NO_Concur", .onPick = OnPick::Screen});
    summary_->AddChoice(allot, {.column = "State_Allot", .onPick = OnPick::Screen});
    QLineEdit *points = masked(summary_, "mskPriorityPoints", "PRIORITY_POINTS");
    // Whole percentages show as "80%"; a fraction of a percent typed stays ("1.5%"), so no
    // typed rate is rounded away when the field is saved.
    const QString wholePercent = QStringLiteral("0.##%");
    QLineEdit *guarantee = percent("mskGuaranteeRecom", "GUARANTEE_RECOM", wholePercent);
    QLineEdit *jobs = line(summary_, "mskJobs", {.column = "JOBS", .kind = kMaskedField, .format = "#,##0",
                                                 .onLeave = [this] { Recompute(true); }});
    QLineEdit *preapp = line(summary_, "mskDatePreapp",
                             {.column = "Date_Preapp_Received", .kind = kMaskedField, .dateCheck = true, .format = kDate});
    QLineEdit *visit = line(summary_, "mskDateSiteVisit",
                            {.column = "Date_Site_Visit", .kind = kMaskedField, .dateCheck = true, .format = kDate});
    QLineEdit *appl = line(summary_, "mskDateApplReceived",
                           {.column = "Date_Appl_Received", .kind = kMaskedField, .dateCheck = true, .format = kDate});
    QLineEdit *population = masked(summary_, "mskLastPopulation", "Last_Population", 0, QStringLiteral("#,##0"));
    QLineEdit *ratio = line(summary_, "mskLoanToJobRatio",
                            {.column = "LOAN_TO_JOB_RATIO", .kind = kMaskedField, .format = kMoney, .computed = true});
    QLineEdit *loan = line(summary_, "mskTotalLoanAmount", {.column = "Total_Loan_Amount", .kind = kMaskedField,
                                                            .format = kMoney, .onLeave = [this] { Recompute(true); }});
    QLineEdit *portion = line(summary_, "mskGuaranteedAmount",
                              {.column = "Guaranteed_Amount", .kind = kMaskedField, .format = kMoney, .computed = true});
    QLineEdit *feeRate = percent("mskFeeRate", "FEE_RATE", wholePercent);
    QLineEdit *noteGuar = percent("mskNoteIRGuaranteed", "NOTE_IR_GUARANTEED", QStringLiteral("0.0000%"));
    QLineEdit *noteNotGuar = percent("mskNoteIRNotGuar", "NOTE_IR_NOT_GUAR", QStringLiteral("0.0000%"));
    QLineEdit *fee = line(summary_, "mskGuaranteeFee",
                          {.column = "GUARANTEE_FEE", .kind = kMaskedField, .format = kMoney, .computed = true});
    QLineEdit *effective = percent("mskEffectiveIR", "EFFECTIVE_IR", QStringLiteral("0.0000%"));
    QLineEdit *approval = masked(summary_, "mskApprovalDate", "APROVAL_DATE", 0, kDate);
    QLineEdit *closing = masked(summary_, "mskClosingDate", "CLOSING_DATE", 0, kDate);
    QLineEdit *maturity = masked(summary_, "mskMaturityDate", "MATURITY_DATE");
    QLineEdit *period = masked(summary_, "mskRepaymentPeriod", "REPAYMENT_PERIOD");
    QComboBox *basis = combo(summary_, "sscboInterestBasis", "INTEREST_BASIS", kInterestBasisList, ComboStores::CodeText);
    QComboBox *rateCode = combo(summary_, "sscboIRCode", "IR_CODE", kRateCodeList, ComboStores::CodeNumber);
    QComboBox *purpose = combo(summary_, "sscboGuarPurposeCode", "GUAR_PURPOSE_CODE", kFeePurposeList,
                               ComboStores::CodeNumber);

    for (FieldSet *set : {borrower_, lender_, project_, summary_})
        set->save = [this] { SaveScreen(); };

    // Layout, in the order the officer reads and tabs through it.
    QList<QWidget *> tabOrder;
    auto row = [&tabOrder](QGridLayout *g, int r, QLabel *caption, QWidget *field, int column, int span,
                           QWidget *focus = nullptr) {
        AddRow(g, r, caption, field, column, span);
        tabOrder.append(focus ? focus : field);
    };
    auto cap = [this](const char *name, const char *text) {
        return Caption(QString::fromLatin1(name), QString::fromLatin1(text), this);
    };
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(8);
    outer->addWidget(ScreenTitle(QStringLiteral("lblTitle"), QStringLiteral("Project Summary Basic Information"), this));

    // The frames carry no name: the Lender lock of the agency sections knows no frame prefix and
    // would report each one as an unknown control. They only hold the controls it locks.
    auto *fraLender = Frame(QString(), QString(), this);
    auto *l = new QGridLayout(fraLender);
    FormGrid(l);
    row(l, 0, cap("lblLendTaxId", "Lender Tax ID Num"), Narrow(lendTaxId, 12), 0, 1, lendTaxId);
    row(l, 0, cap("lblLendName", "Lender Name"), lendName, 2, 3);
    row(l, 1, cap("lblLenderType", "Lender Type Code"), lenderType, 0, 1);
    row(l, 1, cap("lblLendContact", "Contact Name"), contact, 2, 1);
    auto *phoneRow = new QHBoxLayout;
    phoneRow->setContentsMargins(0, 0, 0, 0);
    phoneRow->setSpacing(6);
    phoneRow->addWidget(Narrow(phone, 15));
    phoneRow->addSpacing(12); // a caption between two fields keeps clear of the one before it
    QLabel *lblExt = cap("lblLendExt", "Extension:");
    lblExt->setBuddy(ext);
    phoneRow->addWidget(lblExt);
    phoneRow->addWidget(Narrow(ext, 5));
    phoneRow->addStretch(1);
    QLabel *lblPhone = cap("lblLendPhone", "Phone");
    lblPhone->setBuddy(phone);
    l->addWidget(lblPhone, 1, 4, Qt::AlignRight);
    l->addLayout(phoneRow, 1, 5);
    tabOrder << phone << ext;
    row(l, 2, cap("lblLendAddress", "Lender Address"), address, 0, 1);
    row(l, 2, cap("lblLendCity", "City"), city, 2, 1);
    auto *stateZip = new QHBoxLayout;
    stateZip->setContentsMargins(0, 0, 0, 0);
    stateZip->setSpacing(6);
    stateZip->addWidget(Narrow(state, 4));
    stateZip->addSpacing(12);
    QLabel *lblZip = cap("lblLendZip", "Zip");
    lblZip->setBuddy(zip);
    stateZip->addWidget(lblZip);
    stateZip->addWidget(Narrow(zip, 11));
    stateZip->addStretch(1);
    QLabel *lblState = cap("lblLendState", "State");
    lblState->setBuddy(state);
    l->addWidget(lblState, 2, 4, Qt::AlignRight);
    l->addLayout(stateZip, 2, 5);
    tabOrder << state << zip;
    row(l, 3, cap("lblLendCongDistrict", "Lender Congression District"), Narrow(lendDistrict, 5), 0, 1, lendDistrict);
    l->setColumnStretch(1, 2);
    l->setColumnStretch(3, 2);
    l->setColumnStretch(5, 2);
    outer->addWidget(fraLender);

    auto *fraBorrower = Frame(QString(), QString(), this);
    auto *b = new QGridLayout(fraBorrower);
    FormGrid(b);
    row(b, 0, cap("lblBorrName", "Borrower Name"), borrName, 0, 3);
    auto *idRow = new QHBoxLayout;
    idRow->setContentsMargins(0, 0, 0, 0);
    idRow->addWidget(idType_);
    idRow->addWidget(Narrow(idField_, 13));
    idRow->addStretch(1);
    QLabel *lblId = cap("lblBorrTaxId", "Borrower ID Num");
    lblId->setBuddy(idField_);
    b->addWidget(lblId, 0, 4, Qt::AlignRight);
    b->addLayout(idRow, 0, 5);
    tabOrder << idType_ << idField_;
    row(b, 1, cap("lblStateCode", "State Code"), Narrow(stateCode, 4), 0, 1, stateCode);
    row(b, 1, cap("lblBorrState", "State"), Narrow(borrState, 4), 2, 1, borrState);
    row(b, 1, cap("lblProjCongDistrict", "Borrower Congression District"), Narrow(projDistrict, 7), 4, 1, projDistrict);
    row(b, 2, cap("lblCountyCode", "County Code"), Narrow(countyCode, 5), 0, 1, countyCode);
    row(b, 2, cap("lblBorrCounty", "County"), borrCounty, 2, 1);
    b->setColumnStretch(1, 1);
    b->setColumnStretch(3, 2);
    b->setColumnStretch(5, 2);
    outer->addWidget(fraBorrower);

    auto *fraSummary = Frame(QString(), QString(), this);
    auto *s = new QGridLayout(fraSummary);
    FormGrid(s);
    // The three columns are read row by row: the fields of a row left to right, then the next row.
    QList<std::tuple<int, int, QWidget *>> reading;
    auto cell = [&](int r, QLabel *caption, QWidget *field, int column, QWidget *focus = nullptr) {
        AddRow(s, r, caption, field, column, 1);
        reading.append({r, column, focus ? focus : field});
    };
    // Left: office, points, jobs and dates; middle: amounts and rates; right: closing and clearances.
    cell(0, cap("lblServicingOffice", "Servicing Office Code"), Narrow(office, 11), 0, office);
    cell(1, cap("lblPriorityPoints", "Priority Points Score"), Narrow(points, 8), 0, points);
    cell(2, cap("lblJobs", "Number of Jobs Create or Saved"), Narrow(jobs, 10), 0, jobs);
    cell(3, cap("lblLastPopulation", "Last Census Population"), Narrow(population, 10), 0, population);
    cell(4, cap("lblLoanToJobRatio", "Loan to Job Ratio"), Narrow(ratio, 16), 0, ratio);
    cell(5, cap("lblDatePreapp", "Date Preapplication Received"), Narrow(preapp, 11), 0, preapp);
    cell(6, cap("lblDateSiteVisit", "Date of Field Visit"), Narrow(visit, 11), 0, visit);
    cell(7, cap("lblDateApplReceived", "Date Application Received"), Narrow(appl, 11), 0, appl);
    cell(0, cap("lblTotalLoanAmount", "Total Loan Amount"), Narrow(loan, 16), 2, loan);
    cell(1, cap("lblGuaranteeRecom", "Per of Guarantee"), Narrow(guarantee, 8), 2, guarantee);
    cell(2, cap("lblGuaranteedAmount", "Guaranteed Portion"), Narrow(portion, 16), 2, portion);
    cell(3, cap("lblFeeRate", "Fee Rate"), Narrow(feeRate, 8), 2, feeRate);
    cell(4, cap("lblGuaranteeFee", "Guarantee Fee"), Narrow(fee, 16), 2, fee);
    cell(5, cap("lblNoteIRGuaranteed", "Note IR - Guaranteed"), Narrow(noteGuar, 11), 2, noteGuar);
    cell(6, cap("lblNoteIRNotGuar", "IR - Non-Guaranteed"), Narrow(noteNotGuar, 11), 2, noteNotGuar);
    cell(7, cap("lblEffectiveIR", "Borrower Effective IR"), Narrow(effective, 11), 2, effective);
    cell(8, cap("lblInterestBasis", "Interest Basis"), basis, 2);
    cell(9, cap("lblIRCode", "Interest Rate Code"), rateCode, 2);
    cell(10, cap("lblGuarPurposeCode", "Guarantee Fee Purpose Code"), purpose, 2);
    cell(0, cap("lblApprovalDate", "Date of Approval"), Narrow(approval, 11), 4, approval);
    cell(1, cap("lblClosingDate", "Date of Loan Closing"), Narrow(closing, 11), 4, closing);
    cell(2, cap("lblMaturityDate", "Maturity Date"), Narrow(maturity, 16), 4, maturity);
    cell(3, cap("lblRepaymentPeriod", "Repayment Period"), Narrow(period, 16), 4, period);
    // Each clearance: its question over its answers.
    auto option = [&](int r, const char *name, const char *caption, ChoiceSet *set) {
        QLabel *c = cap(name, caption);
        c->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        s->addWidget(c, r, 4, 1, 2);
        s->addWidget(set, r + 1, 5);
        if (QRadioButton *first = set->findChild<QRadioButton *>())
            c->setBuddy(first);
        reading.append({r + 1, 5, set});
    };
    option(4, "lblLaborClear", "Dept. of Labor Clearance", labor);
    option(6, "lblNOConcur", "National Office Concurrence Required?", concur);
    option(8, "lblStateAllot", "State Allocation Adequate to Fund Loan?", allot);
    std::stable_sort(reading.begin(), reading.end(), [](const auto &a, const auto &b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    for (const auto &[r, column, field] : reading)
        tabOrder.append(field);
    s->setColumnMinimumWidth(1, 130);
    s->setColumnStretch(5, 1);
    s->setRowStretch(11, 1);
    outer->addWidget(fraSummary, 1);

    // A choice set is tabbed through its buttons (the set itself takes no focus).
    QList<QWidget *> stops;
    for (QWidget *w : tabOrder) {
        if (auto *set = qobject_cast<ChoiceSet *>(w))
            for (QRadioButton *b : set->findChildren<QRadioButton *>())
                stops.append(b);
        else if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            stops.append(w); // computed fields take no focus and stay out of the chain
    }
    for (int i = 1; i < stops.size(); ++i)
        setTabOrder(stops[i - 1], stops[i]);
    tabOrder.first()->setFocus(); // the screen opens at its first field
}

void frmAGCYProjSum::EnterIdField(QLineEdit *edit) { PutIdNumberMask(edit, idType_->Code() == QLatin1String("T")); }

void frmAGCYProjSum::LeaveIdField(QLineEdit *edit) { TakeIdNumberMask(edit); }

void frmAGCYProjSum::Recompute(bool loanToJob)
{
    // From the values on the screen; the money fields show the results under their format.
    const double loan = NumberFromText(summary_->Text(QStringLiteral("Total_Loan_Amount")));
    auto show = [this](const char *column, double value) {
        computed_.insert(QString::fromLatin1(column), value);
        summary_->SetText(QString::fromLatin1(column), FormatValue(value, kMoney));
    };
    if (loanToJob)
        show("LOAN_TO_JOB_RATIO", LoanToJobRatio(loan, NumberFromText(summary_->Text(QStringLiteral("JOBS")))));
    const double portion = GuaranteedPortion(loan, NumberFromText(summary_->Text(QStringLiteral("GUARANTEE_RECOM"))));
    show("Guaranteed_Amount", portion);
    show("GUARANTEE_FEE", GuaranteeFee(portion, NumberFromText(summary_->Text(QStringLiteral("FEE_RATE")))));
}

void frmAGCYProjSum::SaveScreen()
{
    // Borrower, Lender, Project, then the summary; the first failure stops the rest.
    for (FieldSet *set : {borrower_, lender_, project_})
        if (!set->Save())
            return;
    QList<SqlAssign> assigns = summary_->Assigns(summary_->StatementColumns(1));
    for (SqlAssign &a : assigns)
        for (auto it = computed_.cbegin(); it != computed_.cend(); ++it)
            if (a.column.compare(it.key(), Qt::CaseInsensitive) == 0)
                a.value = it.value();
    const QString e = RunUpdate(WorkingDb(), summary_->Table(), assigns);
    ReportSaveError(summary_->Table(), e);
}

void frmAGCYProjSum::OnDeactivation() { SaveScreen(); }

void RegisterProjectSummaryScreen()
{
    RegisterScreen(kSecProjectSummary, [](QWidget *parent) { return new frmAGCYProjSum(parent); });
}

} // namespace qv

/*
 * Edits the project's loan record and the list of fees the lender charges for it. The constructor
 * declares the editors in a field set bound to the Loan table, creates the fee grid on its own
 * model, has LayOut arrange them all, and loads the record last. Text and percentage are saved
 * through the field set's callback in numbered statements, while a click on the lending limit
 * writes its own column. The fee rows live in a different table, so they are loaded separately
 * from the fields.
 */
#include "screens/applicant/frmloaninfo.h"

#include "entry/screenregistry.h"
#include "entry/choiceset.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "entry/textfilter.h"
#include "screens/registration.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The lender's fees share Service_Fee with the professional fees of the key-people screen: this
// grid shows and adds the rows of type "L"; keys run over the whole table.
GridDef FeeGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdService");
    d.table = QStringLiteral("SERVICE_FEE");
    d.confirmDelete = true;
    d.columns = {KeyColumn(QStringLiteral("SERVICE_KEY")),
                 HiddenColumn(QStringLiteral("SERVICE_TYPE")),
                 TextColumn(QStringLiteral("Service Description"), QStringLiteral("SERVICE_DESC"),
                            Qt::AlignLeft, 420),
                 MoneyColumn(QStringLiteral("Amount of Fee"), QStringLiteral("SERVICE_COMP"),
                             Qt::AlignRight, 160)};
    // The type column is hidden and cannot be typed in, so its value has to come from here.
    // Without it a new fee would not carry the "L" that makes it one of the lender's.
    d.fixedValues.insert(QStringLiteral("SERVICE_TYPE"), QStringLiteral("L"));
    // Counts from 0: column 0 is the key, column 1 the hidden type and column 2 the description.
    // Inserting a column before the description means raising this number.
    d.firstEditableColumn = 2;
    return d;
}

} // namespace

frmLoanInfo::frmLoanInfo(QWidget *parent)
    : EntryScreen(QStringLiteral("frmLoanInfo"), QStringLiteral("Loan Information"), parent)
{
    fields_ = new FieldSet(QStringLiteral("Loan"), this);
    RegisterFields(fields_);
    // Saving after an edit takes the same route as a save of the whole screen, so both write the
    // same statements.
    fields_->save = [this] { SaveScreen(); };

    // Statement 2 of the save: "UPDATE Loan SET GUARANTEE_REQ_7"; the texts are statement 1.
    QLineEdit *percent = fields_->Percent(QStringLiteral("mskGuaranteeReq"),
                                          {.column = QStringLiteral("GUARANTEE_REQ_7"),
                                           .format = QStringLiteral("##0%"),
                                           .maxLength = 10,
                                           .save = 2});
    // A click stores the answer at once; a new project starts with "Yes" stored.
    lendLimit_ = fields_->Choice(
        QStringLiteral("ssoptLendLimit"),
        {{QStringLiteral("Yes"), QStringLiteral("Y")}, {QStringLiteral("No"), QStringLiteral("N")}},
        {.column = QStringLiteral("LIMIT_YN_6"), .save = 0, .onPick = OnPick::OwnColumn});
    // Names no save statement of its own, so it falls under the default one for texts, as does the
    // servicing plan below.
    purpose_ = fields_->Memo(QStringLiteral("txtGuaranteePurpose"),
                             {.column = QStringLiteral("GUARANTEE_PURPOSE_8"),
                              .entryAssist = true,
                              .attachmentForm = 1,
                              .attachmentTable = QStringLiteral("LOAN"),
                              .maxLines = 1});
    auto *model = new GridModel(FeeGrid(), this);
    // Fills the grid from SERVICE_FEE; the Load at the end of the constructor covers only the
    // fields of the Loan row.
    model->Reload();
    fees_ = new GridView(model, this);
    RegisterGrid(fees_);
    plan_ = fields_->Memo(QStringLiteral("txtServicePlan"),
                          {.column = QStringLiteral("SERVICE_PLAN_11"),
                           .entryAssist = true,
                           .attachmentForm = 1,
                           .attachmentTable = QStringLiteral("LOAN"),
                           .maxLines = 5});

    // LayOut uses the choice, both memos and the grid without null checks, so it can run only
    // after all of them exist.
    LayOut(percent);
    // Comes after the last field is declared, so that each declared column already has an editor
    // to receive its value.
    fields_->Load();
}

// The percent box is handed in because the constructor keeps it only in a local variable; the
// other editors are members.
void frmLoanInfo::LayOut(QLineEdit *percent)
{
    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Loan Information"));

    auto *fraGuarantee = Frame(QStringLiteral("fraGuarantee"), QString(), this);
    auto *g = new QGridLayout(fraGuarantee);
    FormGrid(g);
    AddRow(g, 0,
           Caption(QStringLiteral("lblGuaranteeReq"),
                   QStringLiteral("Guarantee Percent Requested:"), this),
           Narrow(percent, 8), 0, 1);
    auto *lblLimit = Caption(QStringLiteral("lblLendLimit"),
                             QStringLiteral("Is Loan Within Bank's Legal Lending Limit?"), this);
    // A label can have just one buddy widget, so the question is tied to the "Yes" button, the
    // first of the pair.
    lblLimit->setBuddy(lendLimit_->Button(QStringLiteral("Yes")));
    g->addWidget(lblLimit, 1, 0);
    // The answer spans columns 1 and 2. Column 2 alone takes the spare width, which keeps the
    // narrow percent box from being stretched.
    g->addWidget(lendLimit_, 1, 1, 1, 2);
    g->setColumnStretch(2, 1);
    outer->addWidget(fraGuarantee);

    auto *fraPurpose = Frame(QStringLiteral("fraPurpose"), QString(), this);
    auto *p = new QVBoxLayout(fraPurpose);
    p->setContentsMargins(12, 8, 12, 8);
    auto *lblPurpose = new QLabel(QStringLiteral("Why Is Guarantee Needed?"), this);
    lblPurpose->setObjectName(QStringLiteral("lblGuaranteePurpose"));
    // Room for three lines of the current font plus 12 pixels: a line spacing of 16 gives 3 * 16 +
    // 12 = 60. The height is fixed, so spare space goes to the frames below.
    purpose_->setFixedHeight(purpose_->fontMetrics().lineSpacing() * 3 + 12);
    lblPurpose->setBuddy(purpose_);
    p->addWidget(lblPurpose);
    p->addWidget(purpose_);
    outer->addWidget(fraPurpose);

    auto *fraService = Frame(
        QStringLiteral("fraService"),
        QStringLiteral("Fees Lender Will Charge for Loan - Include AGCY Guarantee Fee"), this);
    auto *s = new QVBoxLayout(fraService);
    s->setContentsMargins(8, 6, 8, 8);
    fees_->setMinimumHeight(120);
    s->addWidget(fees_);
    // The fee frame and the plan frame both have stretch 1 and divide the remaining height
    // equally; the two frames above have none.
    outer->addWidget(fraService, 1);

    auto *fraPlan = Frame(QStringLiteral("fraPlan"), QString(), this);
    auto *l = new QVBoxLayout(fraPlan);
    l->setContentsMargins(12, 8, 12, 8);
    auto *lblPlan = new QLabel(
        QStringLiteral(
            "Lender Servicing Plan (Field Inspections, Interim Statements, Annual Audits "
            "and Credit Analysis, Etc.)"),
        this);
    lblPlan->setObjectName(QStringLiteral("lblServicePlan"));
    // Without wrapping, this long caption would set the minimum width of the whole screen.
    lblPlan->setWordWrap(true);
    // A minimum instead of a fixed height, so the plan can grow with the window. With a line
    // spacing of 16 it starts at 6 * 16 + 12 = 108 pixels.
    plan_->setMinimumHeight(plan_->fontMetrics().lineSpacing() * 6 + 12);
    lblPlan->setBuddy(plan_);
    l->addWidget(lblPlan);
    l->addWidget(plan_);
    outer->addWidget(fraPlan, 1);

    // Qt's default tab order follows the order of creation. Stating it here keeps the order on the
    // screen even if the constructor is rearranged; a new editor has to be added to this list.
    ChainTabOrder({percent, lendLimit_, purpose_, fees_, plan_});
}

void RegisterLoanInfoScreen()
{
    // The screen is built when the factory is called, not at registration, and belongs to the
    // parent it is given.
    RegisterScreen(kSecLoanInfo,
                   [](QWidget *parent) -> QWidget * { return new frmLoanInfo(parent); });
}

} // namespace qv

#include "screens/agency/assignmentdialog.h"

#include "printing/frmprint.h"

#include "entry/fieldset.h"
#include "entry/shellaccess.h"
#include "store/values.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kTable = QStringLiteral("AGCY_PROJ_SUMMARY");
const QStringList kHolderColumns = {QStringLiteral("HOLDER_NAME"), QStringLiteral("HOLDER_ADDRESS"),
                                    QStringLiteral("HOLDER_CITY"), QStringLiteral("HOLDER_STATE"),
                                    QStringLiteral("HOLDER_ZIP")};
const QStringList kFigureColumns = {QStringLiteral("OUTSTANDING_PRIN"), QStringLiteral("GUARANTEE_RECOM"),
                                    QStringLiteral("GUAR_LOAN_OUTSTANDING"), QStringLiteral("PERCENT_ASSIGNED"),
                                    QStringLiteral("AMOUNT_ASSIGNED"), QStringLiteral("RETAINED_SER_FEE")};
const QString kMoney = QStringLiteral("$#,##0.00;($#,##0.00)");

} // namespace

AssignmentFigures ComputeAssignment(double outstandingPrincipal, double guaranteePercent, double percentAssigned)
{
    AssignmentFigures f;
    f.guaranteedOutstanding = outstandingPrincipal * guaranteePercent;
    f.amountAssigned = f.guaranteedOutstanding * percentAssigned;
    return f;
}

AssignmentDialog::AssignmentDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAssignment"));
    setWindowTitle(QStringLiteral("Assignment Guarantee Agreement Information"));
    setModal(true);
    fields_ = new FieldSet(kTable, this);

    auto text = [&](const QString &name, const QString &column) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        FieldSpec field;
        field.column = column;
        field.kind = kTextField;
        return fields_->Add(e, field);
    };
    auto masked = [&](const QString &name, const QString &column, int kind, const QString &format, bool computed) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        FieldSpec field;
        field.column = column;
        field.kind = kind;
        field.selectAll = true;
        field.format = format;
        if (computed) {
            // Computed: typing is discarded and it is no tab stop.
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        return fields_->Add(e, field);
    };

    auto *form = new QGridLayout;
    int row = 0;
    auto put = [&](const QString &caption, QWidget *w, int col = 0, int span = 3) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(QStringLiteral("lbl") + w->objectName().mid(3));
        form->addWidget(l, row, col * 2);
        form->addWidget(w, row, col * 2 + 1, 1, span);
    };
    put(QStringLiteral("Holder Name"), text(QStringLiteral("txtHolderName"), QStringLiteral("HOLDER_NAME")));
    ++row;
    put(QStringLiteral("Holder Address"), text(QStringLiteral("txtHolderAddress"), QStringLiteral("HOLDER_ADDRESS")));
    ++row;
    {
        auto *l = new QLabel(QStringLiteral("City, State, Zip"), this);
        form->addWidget(l, row, 0);
        auto *line = new QHBoxLayout;
        QLineEdit *city = text(QStringLiteral("txtHolderCity"), QStringLiteral("HOLDER_CITY"));
        QLineEdit *state = text(QStringLiteral("txtHolderState"), QStringLiteral("HOLDER_STATE"));
        QLineEdit *zip = text(QStringLiteral("txtHolderZip"), QStringLiteral("HOLDER_ZIP"));
        state->setMaximumWidth(40);
        zip->setMaximumWidth(100);
        line->addWidget(city, 3);
        line->addWidget(state);
        line->addWidget(zip, 1);
        form->addLayout(line, row, 1, 1, 3);
    }
    ++row;
    put(QStringLiteral("Outstanding Principal"),
        masked(QStringLiteral("mskOutstandingPrin"), QStringLiteral("OUTSTANDING_PRIN"), kMaskedField, kMoney, false));
    ++row;
    put(QStringLiteral("Guarantee Percent"),
        masked(QStringLiteral("mskGuaranteeRecom"), QStringLiteral("GUARANTEE_RECOM"), kPercentField, QStringLiteral("0%"), false));
    ++row;
    put(QStringLiteral("Guaranteed Loan Outstanding"),
        masked(QStringLiteral("mskGuarLoanOutstanding"), QStringLiteral("GUAR_LOAN_OUTSTANDING"), kMaskedField, kMoney, true));
    ++row;
    put(QStringLiteral("Percent Assigned"),
        masked(QStringLiteral("mskPercentAssigned"), QStringLiteral("PERCENT_ASSIGNED"), kPercentField, QStringLiteral("0.00%"), false));
    ++row;
    put(QStringLiteral("Amount Assigned"),
        masked(QStringLiteral("mskAmountAssigned"), QStringLiteral("AMOUNT_ASSIGNED"), kMaskedField, kMoney, true));
    ++row;
    put(QStringLiteral("Percent for Servicing Fee"),
        masked(QStringLiteral("mskRetainedSerFee"), QStringLiteral("RETAINED_SER_FEE"), kPercentField, QStringLiteral("0.0000%"), false));

    auto *done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("cmdDone"));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(done, 0, Qt::AlignRight);

    // Leaving a figure recomputes before the save; every field saves when left.
    fields_->afterLeave = [this](QLineEdit *edit) {
        const FieldSpec *declared = fields_->FieldSpecOf(edit);
        if (declared && declared->kind != kTextField)
            Recompute();
        Save();
    };
    fields_->Load(); // adds the summary row when the project has none

    // F1 opens this window's own help page: the main window's F1 does not reach a modal dialog.
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this,
            [this] { ShowHelpPage(QStringLiteral("agency-assignment.html"), this); });
}

AssignmentDialog::~AssignmentDialog() = default;

QLineEdit *AssignmentDialog::Field(const QString &column) const { return fields_->Field(column); }

void AssignmentDialog::LeaveField(const QString &column)
{
    if (QLineEdit *e = fields_->Field(column))
        fields_->LeaveField(e);
}

void AssignmentDialog::Recompute()
{
    const double principal = NumberFromText(fields_->Text(QStringLiteral("OUTSTANDING_PRIN")));
    const double guarantee = NumberFromText(fields_->Text(QStringLiteral("GUARANTEE_RECOM")));
    const double outstanding = principal * guarantee;
    fields_->SetText(QStringLiteral("GUAR_LOAN_OUTSTANDING"), ShownValue(outstanding, kMoney));
    // The amount assigned reads the outstanding figure back from its field, as just written.
    const double assigned = NumberFromText(fields_->Text(QStringLiteral("GUAR_LOAN_OUTSTANDING"))) *
                            NumberFromText(fields_->Text(QStringLiteral("PERCENT_ASSIGNED")));
    fields_->SetText(QStringLiteral("AMOUNT_ASSIGNED"), ShownValue(assigned, kMoney));
}

bool AssignmentDialog::Save()
{
    const bool a = fields_->Update(kHolderColumns);
    const bool b = fields_->Update(kFigureColumns);
    return a && b;
}

void AssignmentDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Recompute();
}

void AssignmentDialog::done(int result)
{
    if (QWidget *w = focusWidget())
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && fields_->FieldSpecOf(edit))
            fields_->LeaveField(edit);
    Save();
    QDialog::done(result);
}

void RegisterAssignmentDialog()
{
    PrintScreen::SetAssignmentDialogHook([](QWidget *parent) {
        AssignmentDialog dialog(parent);
        dialog.exec();
    });
}

} // namespace qv

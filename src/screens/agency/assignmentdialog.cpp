/*
 * Lets the user edit one project's holder data and assignment figures in a modal window and stores
 * them along the way. A FieldSet bound to the summary row carries the values; leaving a figure
 * first refreshes the two derived amounts, and leaving a field of either kind saves. Closing the
 * window runs the leave handling for the field that still has the focus and saves once more. The
 * print screen opens the dialog through a hook, which registration has to set beforehand.
 */
#include "screens/agency/assignmentdialog.h"

#include "screens/printing/frmprint.h"

#include "entry/fieldset.h"
#include "entry/mnemonics.h"
#include "entry/modalwindow.h"
#include "entry/shellaccess.h"
#include "screens/registration.h"
#include "rules/format.h"
#include "rules/values.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kTable = QStringLiteral("AGCY_PROJ_SUMMARY");
// Save writes this list and kFigureColumns as two separate updates. A new field has to be added to
// one of them as well as declared in the constructor, or Save does not write it.
const QStringList kHolderColumns = {QStringLiteral("HOLDER_NAME"), QStringLiteral("HOLDER_ADDRESS"),
                                    QStringLiteral("HOLDER_CITY"), QStringLiteral("HOLDER_STATE"),
                                    QStringLiteral("HOLDER_ZIP")};
// The two computed columns stand beside their inputs, so the row keeps the results as shown and
// not just the numbers they came from.
const QStringList kFigureColumns = {
    QStringLiteral("OUTSTANDING_PRIN"),      QStringLiteral("GUARANTEE_RECOM"),
    QStringLiteral("GUAR_LOAN_OUTSTANDING"), QStringLiteral("PERCENT_ASSIGNED"),
    QStringLiteral("AMOUNT_ASSIGNED"),       QStringLiteral("RETAINED_SER_FEE")};

} // namespace

// With 250,000 outstanding, a guarantee of 0.8 and 0.5 assigned this gives 200,000 guaranteed and
// 100,000 assigned. Nothing is rounded between the steps, whereas Recompute takes the first
// product back from its formatted field, so the two can differ where the format drops digits.
AssignmentFigures ComputeAssignment(double outstandingPrincipal, double guaranteePercent,
                                    double percentAssigned)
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

    // Declared in screen order, which is the tab order. The computed figures take no typing and
    // are no tab stops.
    fields_->Line("txtHolderName", {.column = "HOLDER_NAME"});
    fields_->Line("txtHolderAddress", {.column = "HOLDER_ADDRESS"});
    fields_->Line("txtHolderCity", {.column = "HOLDER_CITY"});
    fields_->Line("txtHolderState", {.column = "HOLDER_STATE"});
    fields_->Line("txtHolderZip", {.column = "HOLDER_ZIP"});
    fields_->Masked("mskOutstandingPrin",
                    {.column = "OUTSTANDING_PRIN", .selectAll = true, .format = kMoneyFormat});
    fields_->Percent("mskGuaranteeRecom", {.column = "GUARANTEE_RECOM", .format = "0%"});
    fields_->Masked("mskGuarLoanOutstanding",
                    {.column = "GUAR_LOAN_OUTSTANDING", .format = kMoneyFormat, .computed = true});
    fields_->Percent("mskPercentAssigned", {.column = "PERCENT_ASSIGNED", .format = "0.00%"});
    fields_->Masked("mskAmountAssigned",
                    {.column = "AMOUNT_ASSIGNED", .format = kMoneyFormat, .computed = true});
    fields_->Percent("mskRetainedSerFee", {.column = "RETAINED_SER_FEE", .format = kRateFormat});

    auto *form = new QGridLayout;
    int row = 0;
    auto put = [&](const QString &caption, const char *column) {
        // The column must already be declared on fields_, because the result is used without a
        // null check.
        QLineEdit *w = fields_->Field(QLatin1String(column));
        auto *l = new QLabel(caption, this);
        // Drops the three-letter prefix: txtHolderName gives lblHolderName and mskOutstandingPrin
        // gives lblOutstandingPrin.
        l->setObjectName(QStringLiteral("lbl") + w->objectName().mid(3));
        l->setBuddy(w); // the field's name, for the undo steps and a screen reader
        form->addWidget(l, row, 0);
        form->addWidget(w, row++, 1, 1, 3);
    };
    put(QStringLiteral("Holder Name"), "HOLDER_NAME");
    put(QStringLiteral("Holder Address"), "HOLDER_ADDRESS");
    {
        // Three fields share this row but a label has a single buddy. It goes to the city, and
        // each field gets its own accessible name so that a screen reader can tell them apart.
        auto *l = new QLabel(QStringLiteral("City, State, Zip"), this);
        form->addWidget(l, row, 0);
        auto *line = new QHBoxLayout;
        QLineEdit *state = fields_->Field(QStringLiteral("HOLDER_STATE"));
        QLineEdit *zip = fields_->Field(QStringLiteral("HOLDER_ZIP"));
        l->setBuddy(fields_->Field(QStringLiteral("HOLDER_CITY")));
        fields_->Field(QStringLiteral("HOLDER_CITY"))->setAccessibleName(QStringLiteral("City"));
        state->setAccessibleName(QStringLiteral("State"));
        zip->setAccessibleName(QStringLiteral("Zip"));
        state->setMaximumWidth(40);
        zip->setMaximumWidth(100);
        line->addWidget(fields_->Field(QStringLiteral("HOLDER_CITY")), 3);
        line->addWidget(state);
        line->addWidget(zip, 1);
        form->addLayout(line, row++, 1, 1, 3);
    }
    put(QStringLiteral("Outstanding Principal"), "OUTSTANDING_PRIN");
    put(QStringLiteral("Guarantee Percent"), "GUARANTEE_RECOM");
    put(QStringLiteral("Guaranteed Loan Outstanding"), "GUAR_LOAN_OUTSTANDING");
    put(QStringLiteral("Percent Assigned"), "PERCENT_ASSIGNED");
    put(QStringLiteral("Amount Assigned"), "AMOUNT_ASSIGNED");
    put(QStringLiteral("Percent for Servicing Fee"), "RETAINED_SER_FEE");

    auto *done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("cmdDone"));
    // accept() ends in the overridden done(), as does Escape by way of reject(), so both ways out
    // go through the same closing save.
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(done, 0, Qt::AlignRight);

    // Leaving a figure recomputes before the save; every field saves when left.
    fields_->afterLeave = [this](QLineEdit *edit) {
        // The holder's text fields do not enter the arithmetic, so leaving one of them only saves.
        const FieldDecl *declared = fields_->FieldSpecOf(edit);
        if (declared && declared->kind != kTextField)
            Recompute();
        Save();
    };
    fields_->Load(); // adds the summary row when the project has none

    // F1 opens this window's own help page: the main window's F1 does not reach a modal dialog.
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this,
            [this] { ShowHelpPage(QStringLiteral("agency-assignment.html"), this); });
    GiveMnemonics(this, {}); // a dialog of its own: the menu bar's keys do not reach it
}

AssignmentDialog::~AssignmentDialog() = default;

QLineEdit *AssignmentDialog::Field(const QString &column) const
{
    return fields_->Field(column);
}

void AssignmentDialog::LeaveField(const QString &column)
{
    if (QLineEdit *e = fields_->Field(column))
        fields_->LeaveField(e);
}

// Works from the text in the fields and not from the stored row, so the figures follow typing that
// is not saved yet. It only changes what is shown; a later Save stores it.
void AssignmentDialog::Recompute()
{
    const double principal = NumberFromText(fields_->Text(QStringLiteral("OUTSTANDING_PRIN")));
    const double guarantee = NumberFromText(fields_->Text(QStringLiteral("GUARANTEE_RECOM")));
    const double outstanding = principal * guarantee;
    fields_->SetText(QStringLiteral("GUAR_LOAN_OUTSTANDING"),
                     ShownValue(outstanding, kMoneyFormat));
    // The amount assigned reads the outstanding figure back from its field, as just written.
    const double assigned = NumberFromText(fields_->Text(QStringLiteral("GUAR_LOAN_OUTSTANDING"))) *
                            NumberFromText(fields_->Text(QStringLiteral("PERCENT_ASSIGNED")));
    fields_->SetText(QStringLiteral("AMOUNT_ASSIGNED"), ShownValue(assigned, kMoneyFormat));
}

bool AssignmentDialog::Save()
{
    // Both updates run before the results are combined. Writing them as one && expression would
    // skip the figures whenever the holder update failed.
    const bool a = fields_->Update(kHolderColumns);
    const bool b = fields_->Update(kFigureColumns);
    return a && b;
}

// Brings the two derived amounts in line with the loaded inputs, even if the row held other
// results. They reach the database with the next save, at the latest when the dialog closes.
void AssignmentDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Recompute();
}

void AssignmentDialog::done(int result)
{
    // Escape closes the dialog while an edit still has the focus, so its leave handling has not
    // run yet. Running it before Save lets the last typed figure enter the computed amounts. The
    // FieldSpecOf check passes over a line edit that is not one of the declared fields.
    if (QWidget *w = focusWidget())
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && fields_->FieldSpecOf(edit))
            fields_->LeaveField(edit);
    Save();
    QDialog::done(result);
}

void RegisterAssignmentDialog()
{
    // Each call builds a new dialog, which loads the row afresh. It lives on the stack, so
    // RunModal must not return before the window is closed.
    PrintScreen::SetAssignmentDialogHook([](QWidget *parent) {
        AssignmentDialog dialog(parent);
        RunModal(dialog);
    });
}

} // namespace qv

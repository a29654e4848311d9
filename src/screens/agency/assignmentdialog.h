#pragma once
// "Assignment Guarantee Agreement Information": the holder and the figures of the assignment
// guarantee agreement, shown modally by the print screen before that agreement is queued. It
// edits the project's AGCY_PROJ_SUMMARY row and computes the guaranteed loan outstanding and
// the amount assigned.
#include <QDialog>

class QLineEdit;

namespace qv {

class FieldSet;

// Guaranteed loan outstanding = outstanding principal x guarantee; amount assigned = that x the
// percent assigned (percentages as fractions).
struct AssignmentFigures {
    double guaranteedOutstanding = 0;
    double amountAssigned = 0;
};
AssignmentFigures ComputeAssignment(double outstandingPrincipal, double guaranteePercent,
                                    double percentAssigned);

class AssignmentDialog : public QDialog {
    Q_OBJECT
public:
    explicit AssignmentDialog(QWidget *parent = nullptr);
    ~AssignmentDialog() override;

    QLineEdit *Field(const QString &column) const;
    // Runs the leave handling of a field (what leaving it with the keyboard or mouse does).
    void LeaveField(const QString &column);
    // Recomputes the two figures from the fields and shows them.
    void Recompute();
    // Writes the two statements of the dialog; false when one failed (reported through the seam).
    bool Save();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    FieldSet *fields_ = nullptr;
};

} // namespace qv

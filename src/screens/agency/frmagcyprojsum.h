#pragma once
// "Project Summary Basic Information": the agency's summary of the request (AGCY_PROJ_SUMMARY)
// beside the lender's, borrower's and project's identifying data, each the single row of its table.
#include "entry/entryscreen.h"

#include <QHash>
#include <QList>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace qv {

class ChoiceSet;
class FieldSet;

class frmAGCYProjSum : public EntryScreen {
    Q_OBJECT
public:
    explicit frmAGCYProjSum(QWidget *parent = nullptr);
    ~frmAGCYProjSum() override { Unload(); }

    // The four statements in their order: Borrower, Lender, Project, AGCY_PROJ_SUMMARY.
    void SaveScreen() override;
    FieldSet *Summary() const { return summary_; }

protected:
    void OnDeactivation() override;

private:
    void DeclarePartyFields(); // Borrower, Lender and Project
    void DeclareSummaryFields();
    void LayOut();
    QWidget *LenderFrame(QList<QWidget *> &order);
    QWidget *BorrowerFrame(QList<QWidget *> &order);
    QWidget *SummaryFrame(QList<QWidget *> &order);
    QLabel *Cap(const char *name, const char *text);
    QHBoxLayout *Pair(QWidget *first, QLabel *caption, QWidget *second);
    void Recompute(bool loanToJob);
    void EnterIdField(QLineEdit *edit);
    void LeaveIdField(QLineEdit *edit);

    FieldSet *borrower_ = nullptr;
    FieldSet *lender_ = nullptr;
    FieldSet *project_ = nullptr;
    FieldSet *summary_ = nullptr;
    ChoiceSet *idType_ = nullptr;
    QLineEdit *idField_ = nullptr;
    // The computed amounts as computed; their fields show them rounded by the money format.
    QHash<QString, double> computed_;
};

} // namespace qv

#pragma once
// "Debts and Receivables Information": the applicant's installment debts, contracts and mortgages
// (Loan_Debt rows) and the aging of receivables with the typical selling terms (Project row).
#include "entry/entryscreen.h"

namespace qv {

class ChoiceSet;
class FieldSet;
class GridView;

class frmDebt : public EntryScreen {
    Q_OBJECT
public:
    explicit frmDebt(QWidget *parent = nullptr);
    ~frmDebt() override { Unload(); }

    FieldSet *Fields() const { return fields_; }
    ChoiceSet *Terms() const { return terms_; }
    GridView *Debts() const { return grid_; }

private:
    QWidget *DebtsFrame(QWidget *schedule);
    QWidget *ReceivablesFrame();

    FieldSet *fields_ = nullptr;
    ChoiceSet *terms_ = nullptr;
    GridView *grid_ = nullptr;
};

} // namespace qv

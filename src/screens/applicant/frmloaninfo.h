#pragma once
// "Loan Information": the lender's statements about the requested guarantee (the Loan row) and
// the fees the lender will charge (Service_Fee rows of type "L").
#include "entry/entryscreen.h"

class QLineEdit;

namespace qv {

class ChoiceSet;
class FieldSet;
class GridView;
class MemoEdit;

class frmLoanInfo : public EntryScreen {
    Q_OBJECT
public:
    explicit frmLoanInfo(QWidget *parent = nullptr);
    ~frmLoanInfo() override { Unload(); }

    FieldSet *Fields() const { return fields_; }
    ChoiceSet *LendingLimit() const { return lendLimit_; }
    GridView *Fees() const { return fees_; }
    MemoEdit *Purpose() const { return purpose_; }
    MemoEdit *ServicePlan() const { return plan_; }

private:
    void LayOut(QLineEdit *percent);

    FieldSet *fields_ = nullptr;
    ChoiceSet *lendLimit_ = nullptr;
    GridView *fees_ = nullptr;
    MemoEdit *purpose_ = nullptr;
    MemoEdit *plan_ = nullptr;
};

} // namespace qv

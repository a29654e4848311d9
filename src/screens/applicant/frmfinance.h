#pragma once
// "Proposed Financing": the loans that will finance the project (LOAN_TERM rows), with the
// monthly payment computed on request.
#include "entry/entryscreen.h"

namespace qv {

class GridModel;
class GridView;

class frmFinance : public EntryScreen {
    Q_OBJECT
public:
    explicit frmFinance(QWidget *parent = nullptr);
    ~frmFinance() override { Unload(); }

    GridView *Finance() const { return grid_; }

    // Computes "Monthly Payment" of a row from its amount, rate, day basis and term.
    void MonthlyPaymentOfRow(int row);

private:
    // "Calculate Monthly Payments" = Yes: a changed amount, rate, day basis, term or the answer
    // itself computes the row's payment.
    void PaymentFollowsInputs(GridModel &model, int row);
    void CellLeft(GridModel &model, int row, int column);

    GridView *grid_ = nullptr;
};

} // namespace qv

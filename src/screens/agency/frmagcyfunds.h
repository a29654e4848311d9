#pragma once
// "AGCY Funds Usage": the uses of funds (LOAN_USE, one row per entry of code list 5) with the
// borrower's, the guaranteed loan's and other amounts, row totals, column totals and shares; the
// other sources of funds; the debt-service savings of a refinance. The same screen is the lender's
// "Proposed Funding" and the agency's "Funding / Source Of Funding".
#include "entry/entryscreen.h"
#include "rules/fundingcalc.h"

class QLineEdit;

namespace qv {

class FieldSet;
class GridView;
class TotalsRow;

class frmAGCYFunds : public EntryScreen {
    Q_OBJECT
public:
    explicit frmAGCYFunds(QWidget *parent = nullptr);
    ~frmAGCYFunds() override { Unload(); }

    GridView *FundGrid() const { return fund_; }
    GridView *OtherGrid() const { return other_; }
    // "Calculate Percents": every row's share and the three column shares of the grand total.
    void CalculatePercents();
    // Three statements on Totals: the comments; the totals, savings and shares; the debt service.
    void SaveScreen() override;

protected:
    void OnActivation() override;
    void OnDeactivation() override;
    void OnReloaded(const QStringList &tables) override;
    void OnUnload() override;

private:
    void DeclareRefinance();
    void ShowSavings(); // the annual savings of the refinance, from the debt service typed
    QWidget *RefinanceFrame();
    void RowChanged(int row, int column);
    void RecomputeColumnTotals();

    GridView *fund_ = nullptr;
    GridView *other_ = nullptr;
    TotalsRow *totals_ = nullptr;
    TotalsRow *shares_ = nullptr;
    FieldSet *refinance_ = nullptr;
    FundingShares shareValues_; // the column shares as computed (the fields show them rounded)
};

} // namespace qv

#pragma once
// "AGCY Collateral Information": the agency's view of the project's collateral rows with net
// values, totals, loan-to-value and coverage against the summary's total loan amount, and the
// promissory notes to be guaranteed.
#include "entry/entryscreen.h"

namespace qv {

class FieldSet;
class GridView;
class TotalsRow;

class frmAGCYColl : public EntryScreen {
    Q_OBJECT
public:
    explicit frmAGCYColl(QWidget *parent = nullptr);
    ~frmAGCYColl() override { Unload(); }

    GridView *CollateralGrid() const { return collateral_; }
    GridView *NotesGrid() const { return notes_; }
    // One statement on Totals: the three totals, coverage and loan-to-value.
    void SaveScreen() override;

protected:
    void OnActivation() override;
    void OnDeactivation() override;
    void OnReloaded(const QStringList &tables) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RecomputeTotals();

    GridView *collateral_ = nullptr;
    GridView *notes_ = nullptr;
    TotalsRow *totals_ = nullptr;
    FieldSet *ratios_ = nullptr;
    double loanAmount_ = 0;
    double loanToValue_ = 0;
    double coverage_ = 0;
};

} // namespace qv

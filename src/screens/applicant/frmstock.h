#pragma once
// "Equity & Collateral Information": the applicant's equity (Project row), the collateral offered
// (one Collateral row per type of code list 3) and the collateral totals (Totals row).
#include "entry/entryscreen.h"

namespace qv {

class FieldSet;
class GridModel;
class GridView;
class TotalsRow;

class frmStock : public EntryScreen {
    Q_OBJECT
public:
    explicit frmStock(QWidget *parent = nullptr);
    ~frmStock() override { Unload(); }

    FieldSet *Fields() const { return fields_; }
    GridView *Collateral() const { return grid_; }
    TotalsRow *Totals() const { return totals_; }

    // The equity "TOTAL" from the five equity fields.
    void RecomputeEquityTotal();
    // The three collateral totals from the grid's rows (stored by the next save).
    void RecomputeCollateralTotals();

protected:
    void OnReloaded(const QStringList &tables) override;

private:
    FieldSet *fields_ = nullptr;
    GridView *grid_ = nullptr;
    TotalsRow *totals_ = nullptr;
};

} // namespace qv

#pragma once
// "Repayment Analysis": condensed income statements for six years on the single AGCY_Feasibility
// row, the funds available for debt service, margin and coverage.
#include "entry/entryscreen.h"

class QLabel;

namespace qv {

class Sheet;

class frmAGCYFeasibility : public EntryScreen {
    Q_OBJECT
public:
    explicit frmAGCYFeasibility(QWidget *parent = nullptr);
    ~frmAGCYFeasibility() override { Unload(); }

    Sheet *Figures() const { return sheet_; }
    // Profits, funds available, debt service, margin, coverage and the ratios of the six years.
    void Recompute();
    void SaveScreen() override;
    // "Proposed Debt Service from Schedules": the guaranteed loans' payments of loan years 1 and 2
    // (in $1,000's) into QV Debt Service of Projected 1 and Projected 2, recomputed and saved.
    void TakeScheduledDebtService();

private:
    Sheet *sheet_ = nullptr;
    QLabel *taken_ = nullptr;
};

} // namespace qv

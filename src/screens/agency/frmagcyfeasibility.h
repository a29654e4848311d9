#pragma once
// "Repayment Analysis": condensed income statements for six years on the single AGCY_Feasibility
// row, the funds available for debt service, margin and coverage.
#include "entry/entryscreen.h"

namespace qv {

class Sheet;

class frmAGCYFeasibility : public EntryScreen {
    Q_OBJECT
public:
    explicit frmAGCYFeasibility(QWidget *parent = nullptr);
    ~frmAGCYFeasibility() override;

    Sheet *Figures() const { return sheet_; }
    // Profits, funds available, debt service, margin, coverage and the ratios of the six years.
    void Recompute();
    void SaveScreen() override;

private:
    Sheet *sheet_ = nullptr;
};

} // namespace qv

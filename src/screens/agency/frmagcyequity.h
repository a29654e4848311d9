#pragma once
// "Equity Ratio Analysis": condensed balance sheets for six years side by side on the single
// AGCY_Equity row, with totals, tangible equity and every line as a share of total assets.
#include "entry/entryscreen.h"

namespace qv {

class FieldSet;
class MemoEdit;
class Sheet;

class frmAGCYEquity : public EntryScreen {
    Q_OBJECT
public:
    explicit frmAGCYEquity(QWidget *parent = nullptr);
    ~frmAGCYEquity() override { Unload(); }

    Sheet *Figures() const { return sheet_; }
    // Totals, tangible equity and the ratios of the six years, written into the sheet.
    void Recompute();
    void SaveScreen() override;

protected:
    void OnFirstActivation() override;
    void OnActivation() override;

private:
    Sheet *sheet_ = nullptr;
    FieldSet *description_ = nullptr;
    bool firstActivation_ = true;
};

} // namespace qv

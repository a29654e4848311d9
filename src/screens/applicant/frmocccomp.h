#pragma once
// Occupation and Competitor Information: the principal occupations the project creates
// (PRODUCT_OR_OCCUP rows of type "O", keys shared with the products) and the principal
// competitors (PRODUCT_COMP). Opened only when the project needs the market sections.
#include "entry/entryscreen.h"

namespace qv {

class GridView;

class frmOccComp : public EntryScreen {
    Q_OBJECT
public:
    explicit frmOccComp(QWidget *parent = nullptr);
    ~frmOccComp() override { Unload(); }

    GridView *Occupations() const { return occupations_; }
    GridView *Competitors() const { return competitors_; }

private:
    GridView *occupations_ = nullptr;
    GridView *competitors_ = nullptr;
};

} // namespace qv

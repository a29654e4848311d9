#pragma once
// Product & Services: the products or services the project will furnish (PRODUCT_OR_OCCUP rows of
// type "P") and, for the current product, the states where it is sold with their shares of its
// sales (PRODUCT_AREA). Opened only when the project needs the market sections.
#include "entry/entryscreen.h"

class QLabel;

namespace qv {

class GridView;

class frmProdServ : public EntryScreen {
    Q_OBJECT
public:
    explicit frmProdServ(QWidget *parent = nullptr);
    ~frmProdServ() override { Unload(); }

    GridView *Products() const { return products_; }
    GridView *Areas() const { return areas_; }
    QLabel *StateSales() const { return stateSales_; }
    // The product new area rows belong to (0: none yet).
    qint64 CurrentProductKey() const { return currentKey_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FocusChanged(QWidget *old, QWidget *now);
    void BindAreas(qint64 productKey);
    qint64 RowKey(int row) const;
    QString RowName(int row) const;
    int CurrentRow() const;

    GridView *products_ = nullptr;
    GridView *areas_ = nullptr;
    QLabel *stateSales_ = nullptr;
    qint64 currentKey_ = 0;
    bool writingNewRow_ = false;
    bool touched_ = false; // the user has been in the product grid
    bool areasBound_ = false;
    qint64 boundKey_ = -1;
};

} // namespace qv

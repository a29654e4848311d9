#pragma once
// A row of totals under a grid: computed display fields bound to columns of the single-row table
// `Totals` (or another single-row table), each one placed under the grid column it sums and kept
// there when the columns are resized or scrolled. The screen computes the values; the row shows
// them under their format and writes them with one UPDATE statement.
#include "rules/format.h"
#include "entry/fieldset.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace qv {

class GridView;

struct TotalDecl {
    QString gridColumn; // the grid column the field sits under
    QString column;     // the totals table's column
    QString objectName; // "mskCollValue"
    QString format = kMoneyFormat;
};

class TotalsRow : public QWidget {
    Q_OBJECT
public:
    // caption: the label left of the first field ("TOTAL"); empty for none.
    TotalsRow(GridView *grid, const QList<TotalDecl> &totals, const QString &caption,
              const QString &table = QStringLiteral("Totals"), QWidget *parent = nullptr);

    FieldSet *Fields() const { return fields_; }
    QLineEdit *Field(const QString &column) const;
    // Reads the row (adding a blank one when the table is empty) and shows the stored totals.
    void Load();
    // Shows a computed total under its format; stored by the next Save.
    void SetTotal(const QString &column, double value);
    double Total(const QString &column) const;
    // "UPDATE table SET …" of every total. Reports a failure through the message seam.
    bool Save() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Place();

    GridView *grid_;
    QList<TotalDecl> totals_;
    FieldSet *fields_;
    QList<QLineEdit *> edits_;
    QLabel *caption_ = nullptr;
};

} // namespace qv

#pragma once
// A sheet of one single-row table laid out as year columns × lines: each line is a caption and
// one cell per year (column pattern "Curr_Assets_%1"), typed or computed, optionally with a narrow
// computed ratio cell beside each amount and a typed percentage in the last column ("RMA").
// Every cell holds its value (the sheet's field set keeps it); the display format only rounds what
// is shown, and a typed cell is edited at full precision (an RMA percentage as its percent number).
//
// Tab order: down each year column (the year label and the typed amounts; the officer's own line
// label just before its first year's amount), year after year, then down the RMA column.
// Computed cells are flat, out of the tab order and discard typing.
//
// Results are written through SetResult inside Recompute, which holds a guard: while it runs (and
// while the sheet is not ready) the screen's save does nothing, so the writes start no saves of
// their own.
#include "rules/format.h"
#include "db/moddb.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

namespace qv {

class FieldSet;

struct SheetLine {
    QString caption; // "Current Assets"
    QString name;    // object-name stem: "CurrAssets" → mskCurrAssets1 … 6
    QString pattern; // "Curr_Assets_%1" (%1 = year 1 … 6)
    bool computed = false;
    QString format = kCountFormat;
    QString ratioPattern;   // a computed ratio cell beside each amount ("Curr_Asset_Ratio_%1")
    bool ratioShown = true; // false: the cell is hidden, its column still read and written
    QString rmaColumn;      // a typed percentage in the RMA column
    bool rmaShown = true;
    QString heading;     // a heading line above this line
    QString labelColumn; // the caption is "+" and a typed text bound to this column
    bool bold = false;   // the caption in bold (totals)
};

struct SheetDecl {
    QString table;
    QStringList yearHeadings; // above the six year columns ("Historic 3" …)
    QString yearCaption = QStringLiteral("Year");
    QString yearPattern; // "Year_%1": the typed year labels
    QString rmaHeading = QStringLiteral("RMA");
    QString ratioFormat = QStringLiteral("0%");
    QString rmaFormat = QStringLiteral("0.0%");
    QList<SheetLine> lines;
};

class Sheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kYears = 6;

    // objectName is the sheet's own ("picSheet": a container the Lender lock leaves alone).
    Sheet(const QString &objectName, const SheetDecl &layout, QWidget *parent);

    // The binder of the typed cells (focus colours, numeric keys, Windows-1252): the screen
    // registers it so that a cell still being edited is left before the screen's save.
    FieldSet *Fields() const { return fields_; }

    // Shows the stored values of the row.
    void Show(const QSqlRecord &row);
    // The text a column's cell stores (not the rounded text shown).
    QString Value(const QString &column) const;
    // NumberFromText of it (a text that does not start with a number counts as 0).
    double Number(const QString &column) const;
    // Writes a computed result (ComputedNumberText), shown under the cell's format.
    void SetResult(const QString &column, double value);
    // Puts a text into an input cell as if it had been typed and left (an amount recomputes).
    void SetTyped(const QString &column, const QString &text);
    QLineEdit *Cell(const QString &column) const;
    // The columns of a pattern for the years 1 … 6.
    static QStringList YearColumns(const QString &pattern);
    // The same for several patterns, pattern by pattern.
    static QStringList YearColumns(const QStringList &patterns);
    // Assignments of the given columns (SqlAssignOfControl with the stored texts).
    QList<SqlAssign> Assigns(const QStringList &columns) const;

    // The ready flag: while false, Recompute and CanSave refuse.
    void SetReady(bool ready) { ready_ = ready; }
    bool Ready() const { return ready_; }
    // True when the screen's save may run: ready and not inside a recomputation.
    bool CanSave() const { return ready_ && !recomputing_; }
    // Runs compute under the guard (nothing when not ready).
    void Recompute();

    // The screen's computation (writes through SetResult) and save (run after a typed cell is left,
    // and when an amount is entered if saveOnAmountEntry).
    std::function<void()> compute;
    std::function<void()> save;
    bool saveOnAmountEntry = false;

    // The typed cells in tab order.
    const QList<QLineEdit *> &TabOrder() const { return tabOrder_; }
    QLabel *CaptionOf(const QString &name) const;

private:
    enum class Role { Amount, Result, Rma, Text };
    struct CellState {
        QString column;
        QString format;
        Role role = Role::Amount;
    };
    QLineEdit *AddCell(const QString &objectName, const QString &column, Role role,
                       const QString &format, QWidget *parent = nullptr);

    FieldSet *fields_ = nullptr;
    QHash<QString, QLineEdit *> byColumn_; // lower-case column
    QHash<const QLineEdit *, CellState> cells_;
    QHash<QString, QLabel *> captions_;
    QList<QLineEdit *> tabOrder_;
    bool ready_ = true;
    bool recomputing_ = false;
};

} // namespace qv

#pragma once
// The "Amortization Schedule" window of one row of Proposed Financing or of Debts and
// Receivables: the payments with a subtotal per loan year and the totals, the payments of the
// first twelve months, "Print" (the printed form, through the preview) and "Export" (CSV).
#include "project/schedules.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;

namespace qv {

// The lines of the table: payments, "Year N" subtotals after each loan year, "Total" last.
class ScheduleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ScheduleModel(const Schedule &schedule, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Line {
        QString number;
        QString date;
        qint64 payment = 0, interest = 0, principal = 0;
        QString balance;
        bool total = false;
    };
    QList<Line> lines_;
};

class frmSchedule : public QDialog {
    Q_OBJECT
public:
    explicit frmSchedule(const LoanSchedule &loan, QWidget *parent = nullptr);

    const LoanSchedule &Loan() const { return loan_; }
    QTableView *Table() const { return table_; }
    QLabel *FirstYear() const { return firstYear_; }
    // Shows the printed form of this schedule in the print preview.
    void Print();
    // Asks for a file and writes the CSV (header line and one line per payment).
    void Export();

private:
    LoanSchedule loan_;
    QTableView *table_ = nullptr;
    QLabel *firstYear_ = nullptr;
};

// Opens the schedule window of a loan, or says why the loan has no schedule. Returns the window
// (deleted when closed), or nullptr.
frmSchedule *ShowSchedule(const LoanSchedule &loan, QWidget *parent);

// The file the Export button writes to; tests replace the question. Empty: cancelled.
using CsvFileHook = std::function<QString(QWidget *parent, const QString &suggested)>;
CsvFileHook SetCsvFileHook(CsvFileHook hook);

// "Schedule" beside a grid: a button and the grid's context-menu item, which open the schedule
// of the grid's current row built by makeLoan(row). Returns the button.
class GridView;
QPushButton *AddScheduleButton(GridView *grid, const std::function<LoanSchedule(int row)> &makeLoan,
                               QWidget *parent);

// The row of a grid as the schedule reads it (column name → stored text): the stored row of the
// grid's table under the row's key (column 0), with the grid's own texts over it.
RowTexts GridRowTexts(const GridView *grid, int row);

inline constexpr const char *kScheduleTitle = "Amortization Schedule";

} // namespace qv

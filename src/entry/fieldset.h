#pragma once
// The fields of one single-row table on a screen, declared once: column, kind, checks, format,
// mask. The set loads the row into the fields, runs the field behaviour when a field gets and
// loses the focus, and builds the assignments the screen's save statements write.
#include "entry/fields.h"
#include "store/moddb.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <functional>

class QLineEdit;

namespace qv {

struct FieldSpec {
    QString column;
    int kind = kTextField;
    bool selectAll = false;
    bool upperCaseOnLeave = false;
    bool numericKeys = false;  // CheckNumericText on every change
    bool dateCheck = false;    // ValidateDateControl when left
    QString format;            // display format (applied when loaded and when left)
    QString mask;              // input mask ("00-0000000;_")
    int maxLength = 0;         // 0: the column's size in the catalogue
};

// Adds a blank row to a single-row table that has none. Returns an error text.
QString EnsureOneRow(const QSqlDatabase &db, const QString &table);
// The row of a single-row table (empty record when it cannot be read).
QSqlRecord ReadSingleRow(const QSqlDatabase &db, const QString &table);
// A stored value as a field shows it: Null empty, dates m/d/yyyy, numbers plainly or under format.
QString ShownValue(const QVariant &value, const QString &format = {});

class FieldSet : public QObject {
    Q_OBJECT
public:
    FieldSet(const QString &table, QObject *parent);

    const QString &Table() const { return table_; }
    // Declares a field; the edit gets its mask, length, the Windows-1252 check and the focus hooks.
    QLineEdit *Add(QLineEdit *edit, const FieldSpec &fieldSpec);
    QLineEdit *Field(const QString &column) const;
    QList<QLineEdit *> Fields() const;
    const FieldSpec *FieldSpecOf(const QLineEdit *edit) const;

    // Reads "SELECT * FROM table" (a blank row is added first when the table is empty) and shows
    // its values; returns the row for the screen's other controls.
    QSqlRecord Load();
    void Show(const QSqlRecord &row);
    // The text a field stores (a mask's literals alone count as empty).
    QString Text(const QString &column) const;
    void SetText(const QString &column, const QString &text);
    // Assignments of the given columns, for RunUpdate.
    QList<SqlAssign> Assigns(const QStringList &columns) const;
    // Runs "UPDATE table SET …" (no WHERE: single-row table) for the given columns. Reports a
    // failure through the message seam and returns false.
    bool Update(const QStringList &columns) const;

    // Hooks of the screen. beforeEnter / beforeLeave run around the shared behaviour (masks,
    // upper case); leaveOverride replaces the shared leave handling when it returns true; afterLeave
    // is the screen's save.
    std::function<void(QLineEdit *)> beforeEnter;
    std::function<void(QLineEdit *)> beforeLeave;
    std::function<bool(QLineEdit *)> leaveOverride;
    std::function<void(QLineEdit *)> afterLeave;

    // Runs the leave handling of a field as if it lost the focus (used when the screen closes
    // while a field still has the focus).
    void LeaveField(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString table_;
    QList<QLineEdit *> order_;
    QHash<const QLineEdit *, FieldSpec> specs_;
};

// Reports a failed save statement through the message seam.
void ReportSaveError(const QString &what, const QString &error);

} // namespace qv

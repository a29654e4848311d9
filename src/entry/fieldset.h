#pragma once
// The fields of one single-row table on a screen, declared once: column, kind, checks, format,
// mask. The set loads the row into the fields, runs the field behaviour when a field gets and
// loses the focus, and builds the assignments the screen's save statements write.
#include "entry/fields.h"
#include "entry/fieldvalue.h"
#include "db/moddb.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qv {

class ChoiceSet;
class MemoEdit;
struct Choice;

// What a pick or a click on a check box, choice set or combo writes at once.
enum class OnPick {
    Nothing,   // the column waits for the next save of its statement
    OwnColumn, // "UPDATE table SET column = value" at once
    Statement, // the whole save statement the control belongs to
    Screen     // the screen's save (FieldSet::save)
};

struct FieldDecl {
    QString column;
    int kind = kTextField;
    bool selectAll = false;
    bool upperCaseOnLeave = false;
    bool numericKeys = false; // CheckNumericText on every change
    bool dateCheck = false;   // ValidateDateControl when left
    QString format;           // display format: only what is shown, never what is stored
    QString mask;             // input mask ("00-0000000;_")
    int maxLength = 0;        // 0: the column's size in the catalogue
    // The save statement the field belongs to (1, 2, …; statements run in that order); 0: the
    // field is written by the screen's own code.
    int save = 1;
    // A computed display field: read-only, no tab stop, flat on the screen colour; typed keys
    // are discarded. Its text is set by the screen's computations.
    bool computed = false;
    std::function<void()> onEnter; // after the shared entry rules
    std::function<void()> onLeave; // after the shared leave rules, before the screen's save
};

// A check box bound to a Boolean (or number) column: ticked stores 1, clear stores 0.
struct CheckDecl {
    QString column;
    int save = 1;
    OnPick onPick = OnPick::Screen;
    std::function<void()> onClick; // before the write
};

// A choice set bound to a column: each choice's code is the stored value. Nothing stored shows
// no answer (a new project stores its first answers: store/choicedefaults.h).
struct ChoiceDecl {
    QString column;
    int save = 1;
    OnPick onPick = OnPick::Screen;
    QString whenUnknown; // code selected when the stored code matches no choice
    std::function<void(const QString &code)> onChoose; // before the write
};

// A combo showing a code list. The code is kept as item data; the column stores the code number
// or the code text.
enum class ComboStores { CodeNumber, CodeText };
struct ComboDecl {
    QString column;
    int codeList = 0;
    ComboStores stores = ComboStores::CodeNumber;
    bool showCode = false;    // items read "code - text"
    bool codeAndText = false; // the open list shows the code number and the text in two columns
    bool orderByNumber = false;
    bool emptyItem = false; // an empty first item clears the choice
    int save = 1;
    OnPick onPick = OnPick::OwnColumn;
    std::function<void(int index)> onChoose; // before the write
};

// A multi-line box bound to a column, with entry assist and the attachment hooks.
struct MemoDecl {
    QString column;
    bool entryAssist = false;
    int attachmentForm = 0;  // 0: no attachment
    QString attachmentTable; // the table X_descLst registers ("LOAN")
    int maxLines = 0;        // lines the form's box holds
    int save = 1;
    QString assistTable; // entry assist's table name; empty: the set's table
};

// The row of a single-row table (empty record when it cannot be read).
QSqlRecord ReadSingleRow(const QSqlDatabase &db, const QString &table);
// A stored value as a field shows it: Null empty, dates m/d/yyyy, numbers plainly or under format.
QString ShownValue(const QVariant &value, const QString &format = {});

class FieldSet : public QObject {
    Q_OBJECT
public:
    FieldSet(const QString &table, QObject *parent);

    const QString &Table() const { return table_; }

    // The controls of a screen, made from their declarations: each is created on the set's
    // screen (its parent widget), named, aligned and declared. A screen is its declarations plus
    // a short layout block.
    // A one-line box as declared. A box for a number (a percentage, a number format, or a masked
    // box that takes number keys only) is right-aligned.
    QLineEdit *Line(const QString &objectName, const FieldDecl &declared);
    // A masked box (kind 105).
    QLineEdit *Masked(const QString &objectName, FieldDecl declared);
    // A percentage box (kind 108), its text selected when entered.
    QLineEdit *Percent(const QString &objectName, FieldDecl declared);
    // A date box: masked, selected when entered, checked when left, shown m/d/yyyy, 10 characters
    // unless declared otherwise.
    QLineEdit *Date(const QString &objectName, FieldDecl declared);
    // A multi-line box with its vertical scroll bar always shown.
    MemoEdit *Memo(const QString &objectName, const MemoDecl &declared);
    QComboBox *Combo(const QString &objectName, const ComboDecl &declared);
    // A choice set of the given choices (side by side unless vertical is asked).
    ChoiceSet *Choice(const QString &objectName, const QList<qv::Choice> &choices,
                      const ChoiceDecl &declared, Qt::Orientation orientation = Qt::Horizontal);
    QCheckBox *Check(const QString &objectName, const QString &caption, const CheckDecl &declared);
    // Declares a field; the edit gets its mask, length, the Windows-1252 check and the focus hooks.
    QLineEdit *Add(QLineEdit *edit, const FieldDecl &fieldSpec);
    QLineEdit *Field(const QString &column) const;
    QList<QLineEdit *> Fields() const;
    const FieldDecl *FieldSpecOf(const QLineEdit *edit) const;

    // The other kinds of bound control. Each is declared once; loading, the value to store and
    // the save statements come with the declaration.
    QCheckBox *AddCheck(QCheckBox *box, const CheckDecl &declared);
    ChoiceSet *AddChoice(ChoiceSet *set, const ChoiceDecl &declared);
    QComboBox *AddCombo(QComboBox *combo, const ComboDecl &declared);
    MemoEdit *AddMemo(MemoEdit *box, const MemoDecl &declared);
    QWidget *Control(const QString &column) const;
    // Fills a code-list combo again (its text is kept when it is still offered).
    void FillCombo(QComboBox *combo);

    // The value a column's control stores, as text (SqlAssignOfControl turns it into the
    // column's type). Works for every kind of bound control. A one-line box gives the value it
    // holds, never the text it shows: a number at full precision, a percentage as its fraction.
    QString Value(const QString &column) const;
    // Puts a value in its stored form into a one-line box (a computed figure kept at full
    // precision); it is shown under the box's format.
    void SetStored(const QString &column, const QString &stored);
    // True when the box holds a text it refused: its column is not written (the last good value
    // stays stored) until the text is mended.
    bool IsRefused(const QString &column) const;
    // The boxes that hold a refused text, in declaration order.
    QList<QLineEdit *> RefusedFields() const;
    // True when the text typed into an entered box would be refused when it is left.
    bool WouldRefuse(const QLineEdit *edit) const;
    // Gives up a refused text: the box shows its last good value again.
    void KeepLastGoodValue(QLineEdit *edit);
    // Shows a value in a column's control as loading does (combos and choice sets by code).
    void SetValue(const QString &column, const QVariant &stored);
    // Every declared column, in declaration order.
    QStringList Columns() const;
    // The columns of one save statement, in declaration order.
    QStringList StatementColumns(int statement) const;
    // Runs the save statements 1, 2, … in order ("UPDATE table SET …" without WHERE), stopping at
    // the first failure with the "Save Error" report. statement > 0 runs that one only.
    bool Save(int statement = 0) const;
    // The number of the last statement declared.
    int StatementCount() const;

    // Reads "SELECT * FROM table" (a blank row is added first when the table is empty) and shows
    // its values; returns the row for the screen's other controls.
    QSqlRecord Load();
    void Show(const QSqlRecord &row);
    // The value a field stores, as text (a mask's literals alone count as empty).
    QString Text(const QString &column) const;
    // Puts a text as the program writes it (the shown form, such as "$1,250.00" or "7.25%", or the
    // edited one) into a field: the value it reads as is stored, the field shows it.
    void SetText(const QString &column, const QString &text);
    // The catalogue's field type of a column of the set's table (kText when unknown).
    int ColumnType(const QString &column) const;
    // Assignments of the given columns, for RunUpdate. A field holding a refused text is left
    // out: its column keeps the stored value.
    QList<SqlAssign> Assigns(const QStringList &columns) const;
    // Runs "UPDATE table SET …" (no WHERE: single-row table) for the given columns. Reports a
    // failure through the message seam and returns false.
    bool Update(const QStringList &columns) const;

    // Hooks of the screen. beforeEnter / beforeLeave run around the shared behaviour (masks,
    // upper case); checkLeft is a screen's own warning about a value just typed and taken (it
    // stays as typed); afterLeave is the screen's save. None of them runs when a field is only
    // passed through.
    std::function<void(QLineEdit *)> beforeEnter;
    std::function<void(QLineEdit *)> beforeLeave;
    std::function<void(QLineEdit *)> checkLeft;
    std::function<void(QLineEdit *)> afterLeave;
    // The screen's save, run after a field is left (when afterLeave is not set) and by
    // OnPick::Screen.
    std::function<void()> save;

    // Runs the leave handling of a field as if it lost the focus (used when the screen closes
    // while a field still has the focus).
    void LeaveField(QLineEdit *edit);
    // Takes what is typed into the entered field as its value, without leaving it: the text,
    // the cursor and the colours stay (the screen saves right after). A text the field would
    // refuse is left for its leaving to refuse.
    void TakeTyping(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Bound {
        QString column;
        int save = 1;
        QWidget *widget = nullptr;
        enum Kind { Line, Check, Choice, Combo, Memo } kind = Line;
        ComboDecl combo;
        ChoiceDecl choice;
    };
    // The value of a one-line box: kept apart from its text, which the box only shows.
    struct LineValue {
        QString stored;
        enum class State { Unchanged, Edited, Refused } state = State::Unchanged;
        QString binderText; // the text the binder last put into the box
        ValueFormat format;
    };
    const Bound *BoundOf(const QString &column) const;
    ValueFormat FormatOf(const FieldDecl &fieldSpec) const;
    // The box's text without a mask's literals when nothing else is typed.
    static QString TypedText(const QLineEdit *edit);
    // The box's value as it stands: a text put into the box from outside the binder (not typed
    // into an entered box) counts as typed.
    TypedValue CurrentValue(const QLineEdit *edit) const;
    // Takes a value the box accepted; true when it differs from the one held before (a refused
    // text mended always counts as a change).
    static bool TakeValue(LineValue &value, const QString &stored);
    void PutText(QLineEdit *edit, const QString &text);
    void ShowValue(QLineEdit *edit);
    // selectAsDeclared false: entered by a key, whose own handling follows at once (no select-all
    // deferred until after it).
    void EnterLine(QLineEdit *edit, bool selectAsDeclared = true);
    QWidget *Screen() const; // the parent widget the set's controls are made on
    bool IsNumberField(const FieldDecl &fieldSpec) const; // bound to a number column
    void Picked(const Bound &bound, OnPick onPick);
    void RunScreenSave() const;

    QString table_;
    QList<QLineEdit *> order_;
    QHash<const QLineEdit *, FieldDecl> lineFields_;
    QList<Bound> bound_; // every control in declaration order
    QHash<const QLineEdit *, LineValue> values_;
};

// A masked box that got the focus: the cursor goes to the mask's first blank (unless the text is
// selected), so keys typed at once are not lost.
void PutCursorAtFirstFreePlace(QLineEdit *edit);

// Reports a failed save statement through the message seam.
void ReportSaveError(const QString &what, const QString &error);

} // namespace qv

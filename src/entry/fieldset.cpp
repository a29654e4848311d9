/*
 * Ties the controls of a screen to the columns of one table and carries values both ways. Load and
 * Show hand each stored value to SetValue; for a line edit a LineValue then keeps the stored text
 * apart from the text shown. A box whose text differs from its binderText has been typed into or
 * set from outside, and the focus events caught by eventFilter lead through EnterLine and
 * LeaveField, which convert, refuse or take that text. A changed value ends in the screen's save
 * callback, while Save and Update write columns through Assigns, which leaves refused ones out.
 * Controls have to be added before Load, since Show fills just those already bound.
 */
#include "entry/fieldset.h"
#include "entry/undoaction.h"

#include "entry/choiceset.h"
#include "entry/codetextcombo.h"
#include "entry/memofield.h"
#include "entry/textfilter.h"
#include "db/catalog.h"
#include "db/codelists.h"
#include "rules/format.h"
#include "rules/message.h"
#include "rules/values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QSqlQuery>

namespace qv {

namespace {
// The length typing is held to in a text field; a longer stored text is shown whole.
constexpr const char *kFieldLength = "qvFieldLength";
} // namespace

// Reads the row with the lowest rowid. An unknown table, a failed query or an empty table gives an
// empty record, which Show turns into empty controls. The name put into the SQL is the catalog's
// own, not the one passed in.
QSqlRecord ReadSingleRow(const QSqlDatabase &db, const QString &table)
{
    const TableInfo *info = CatalogOf(db).Table(table);
    if (!info)
        return {};
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid LIMIT 1").arg(info->name)) &&
        q.next())
        return q.record();
    return {};
}

QString ShownValue(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return {};
    // A format takes precedence over the type of the value; the plain number text is for numbers
    // without one.
    if (!format.isEmpty())
        return FormatValue(value, format);
    const int id = value.metaType().id();
    if (id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::Int ||
        id == QMetaType::LongLong)
        return PlainNumberText(value.toDouble());
    return value.toString();
}

// An empty error means success and shows nothing, so callers pass on the result of a database call
// without testing it first.
void ReportSaveError(const QString &what, const QString &error)
{
    if (error.isEmpty())
        return;
    ShowMessage(QStringLiteral("The changes could not be saved to ") + what +
                    QStringLiteral(":\n") + error,
                QStringLiteral("Save Error"), MsgIcon::Error);
}

FieldSet::FieldSet(const QString &table, QObject *parent) : QObject(parent), table_(table) {}

// Registers the box in four places: its declaration, its place in the order, its binding to the
// column and its value. Computed fields return early, before the mask, the length limit and the
// event filter, so entering and leaving them is not handled.
QLineEdit *FieldSet::Add(QLineEdit *edit, const FieldDecl &fieldSpec)
{
    lineFields_.insert(edit, fieldSpec);
    order_.append(edit);
    bound_.append(Bound{fieldSpec.column, fieldSpec.save, edit, Bound::Line, {}, {}});
    // The text the box holds at this moment becomes its binderText, the mark against which typing
    // is later detected.
    values_.insert(edit,
                   LineValue{{}, LineValue::State::Unchanged, edit->text(), FormatOf(fieldSpec)});
    if (fieldSpec.computed) {
        // Shown, never typed into: flat on the screen colour and out of the tab order.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setFrame(false);
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, Qt::transparent);
        edit->setPalette(p);
        if (!fieldSpec.format.isEmpty())
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    }
    if (!fieldSpec.mask.isEmpty())
        edit->setInputMask(fieldSpec.mask);
    // A declared length wins. Zero falls back to the size of a text column other than a memo, and
    // a negative length sets no limit. A masked box gets none either, because its mask fixes the
    // length.
    int length = fieldSpec.maxLength;
    if (length == 0) {
        if (const TableInfo *t = CatalogOf(WorkingDb()).Table(table_))
            if (const ColumnInfo *c = t->Column(fieldSpec.column);
                c && IsTextType(c->type) && c->type != kMemo)
                length = c->size;
    }
    if (length > 0 && fieldSpec.mask.isEmpty()) {
        edit->setMaxLength(length);
        // A stored text longer than the field is shown whole (see SetValue); an edit may shorten
        // it, never lengthen it, until it fits the field again.
        edit->setProperty(kFieldLength, length);
        // With a limit of 10 and a stored text of 14 characters, maxLength starts at 14. Deleting
        // three characters brings it down to 11, and deleting down to 8 brings it to 10, where it
        // stays.
        connect(edit, &QLineEdit::textEdited, edit, [edit, length] {
            if (edit->maxLength() > length)
                edit->setMaxLength(std::max(length, int(edit->text().size())));
        });
    }
    RestrictToWindows1252(edit);
    edit->installEventFilter(this);
    // textEdited is sent for the user's edits and not for setText, so the text CheckNumericText
    // puts back does not set off the check again.
    if (fieldSpec.numericKeys)
        connect(edit, &QLineEdit::textEdited, this, [edit] { CheckNumericText(edit); });
    return edit;
}

// Null when the parent is not a widget; controls made here then start without a parent.
QWidget *FieldSet::Screen() const
{
    return qobject_cast<QWidget *>(parent());
}

// Creates the box and aligns numbers to the right: percentages, formats other than date formats,
// and masked boxes with the numeric key check. Masked, Percent and Date adjust their copy of the
// declaration and end here too.
QLineEdit *FieldSet::Line(const QString &objectName, const FieldDecl &declared)
{
    auto *edit = new QLineEdit(Screen());
    edit->setObjectName(objectName);
    if (declared.kind == kPercentField ||
        (!declared.format.isEmpty() && !IsDateFormat(declared.format)) ||
        (declared.kind == kMaskedField && declared.numericKeys))
        edit->setAlignment(Qt::AlignRight);
    return Add(edit, declared);
}

QLineEdit *FieldSet::Masked(const QString &objectName, FieldDecl declared)
{
    declared.kind = kMaskedField;
    return Line(objectName, declared);
}

QLineEdit *FieldSet::Percent(const QString &objectName, FieldDecl declared)
{
    declared.kind = kPercentField;
    declared.selectAll = true;
    return Line(objectName, declared);
}

QLineEdit *FieldSet::Date(const QString &objectName, FieldDecl declared)
{
    declared.kind = kMaskedField;
    declared.selectAll = true;
    declared.dateCheck = true;
    declared.format = kDateFormat;
    // Ten characters hold the longest form, such as 12/31/2025. Because the length is no longer
    // zero, Add does not look up the column size for a date.
    if (declared.maxLength == 0)
        declared.maxLength = 10; // m/d/yyyy
    return Line(objectName, declared);
}

MemoEdit *FieldSet::Memo(const QString &objectName, const MemoDecl &declared)
{
    auto *box = new MemoEdit(Screen());
    box->setObjectName(objectName);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return AddMemo(box, declared);
}

QComboBox *FieldSet::Combo(const QString &objectName, const ComboDecl &declared)
{
    auto *combo = new QComboBox(Screen());
    combo->setObjectName(objectName);
    return AddCombo(combo, declared);
}

ChoiceSet *FieldSet::Choice(const QString &objectName, const QList<qv::Choice> &choices,
                            const ChoiceDecl &declared, Qt::Orientation orientation)
{
    return AddChoice(new ChoiceSet(objectName, choices, orientation, Screen()), declared);
}

QCheckBox *FieldSet::Check(const QString &objectName, const QString &caption,
                           const CheckDecl &declared)
{
    auto *box = new QCheckBox(caption, Screen());
    box->setObjectName(objectName);
    return AddCheck(box, declared);
}

// Searches the line edits alone, without regard to case, and returns the first match in the order
// added. A column bound to a check box, choice, combo or memo gives null here; Control finds those
// as well.
QLineEdit *FieldSet::Field(const QString &column) const
{
    for (QLineEdit *e : order_)
        if (lineFields_.value(e).column.compare(column, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

QList<QLineEdit *> FieldSet::Fields() const
{
    return order_;
}

// The pointer leads into lineFields_, so use it at once and do not keep it across a later Add.
const FieldDecl *FieldSet::FieldSpecOf(const QLineEdit *edit) const
{
    auto it = lineFields_.constFind(edit);
    return it == lineFields_.constEnd() ? nullptr : &it.value();
}

// The row is created first if need be, so that there is one to read and later to update. A failure
// there is reported, and loading still goes on with whatever can be read.
QSqlRecord FieldSet::Load()
{
    ReportSaveError(table_, EnsureOneRow(WorkingDb(), table_));
    const QSqlRecord row = ReadSingleRow(WorkingDb(), table_);
    Show(row);
    return row;
}

void FieldSet::Show(const QSqlRecord &row)
{
    for (const Bound &b : bound_) {
        // A column absent from the record is shown as null, which empties its control instead of
        // leaving the previous row's value in it.
        const int i = row.indexOf(b.column);
        SetValue(b.column, i < 0 ? QVariant() : row.value(i));
    }
}

// The pointer leads into bound_, whose entries may move when another control is added. The signal
// handlers therefore keep the column name and look the entry up again at each click.
const FieldSet::Bound *FieldSet::BoundOf(const QString &column) const
{
    for (const Bound &b : bound_)
        if (b.column.compare(column, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

QWidget *FieldSet::Control(const QString &column) const
{
    const Bound *b = BoundOf(column);
    return b ? b->widget : nullptr;
}

namespace {

// A stored code as the combo's item data compares: numbers by value, texts exactly.
bool SameCode(const QVariant &item, const QString &stored)
{
    // Equal texts match at once. Otherwise both must read as numbers: item 3 matches a stored
    // "3.0", but "A" does not match "a", and an empty item matches no number.
    if (item.toString() == stored)
        return true;
    bool a = false, b = false;
    const double x = item.toDouble(&a);
    const double y = stored.trimmed().toDouble(&b);
    return a && b && x == y;
}

} // namespace

// Shows a stored value in whichever control is bound to the column, without saving it or calling
// the screen's handlers. An unknown column is ignored.
void FieldSet::SetValue(const QString &column, const QVariant &stored)
{
    const Bound *b = BoundOf(column);
    if (!b)
        return;
    switch (b->kind) {
    case Bound::Line: {
        auto *e = static_cast<QLineEdit *>(b->widget);
        LineValue &v = values_[e];
        // The new value replaces whatever was typed or refused before, so an earlier refusal ends
        // here.
        v.stored = StoredTextOf(stored, v.format.kind);
        v.state = LineValue::State::Unchanged;
        // Showing a value never cuts it: only typing is held to the field's length.
        if (const int length = e->property(kFieldLength).toInt(); length > 0)
            e->setMaxLength(std::max(length, int(v.stored.size())));
        ShowValue(e);
        break;
    }
    case Bound::Check:
        // Null, an empty text, 0 and False in any case leave the box unchecked; other values, -1
        // among them, check it. setChecked sends no clicked signal, so showing a value does not
        // reach Picked.
        static_cast<QCheckBox *>(b->widget)->setChecked(
            !stored.isNull() && stored.toString() != QLatin1String("0") &&
            stored.toString().compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 &&
            !stored.toString().isEmpty());
        break;
    case Bound::Choice: {
        auto *set = static_cast<ChoiceSet *>(b->widget);
        QString code = stored.isNull() ? QString() : stored.toString().trimmed();
        // A code from a numeric column goes through its number, so that 2.0 is looked for as a
        // plain 2.
        if (!code.isEmpty() && stored.metaType().id() != QMetaType::QString)
            code = PlainNumberText(stored.toDouble());
        // An empty value clears the choice. whenUnknown is passed on for a code that is present,
        // so it plays no part for an empty column.
        if (code.isEmpty())
            set->SelectCode(QString());
        else
            set->SelectCode(code, b->choice.whenUnknown);
        break;
    }
    case Bound::Combo: {
        auto *combo = static_cast<QComboBox *>(b->widget);
        const QString code = stored.isNull() ? QString() : stored.toString().trimmed();
        // Stays -1 for an empty code or one that is not in the list. The combo then shows no item,
        // and Value returns an empty text for it. Number codes compare by value, while texts must
        // equal the entry's text kept under UserRole + 1.
        int found = -1;
        if (!code.isEmpty())
            for (int i = 0; i < combo->count() && found < 0; ++i) {
                const QVariant item = combo->itemData(i);
                if (b->combo.stores == ComboStores::CodeNumber
                        ? (!item.isNull() && SameCode(item, code))
                        : combo->itemData(i, Qt::UserRole + 1).toString() == code)
                    found = i;
            }
        const QSignalBlocker block(combo); // showing the stored code is no pick
        combo->setCurrentIndex(found);
        break;
    }
    case Bound::Memo: {
        // Marked while it is shown, so a screen's own length limit knows it is no typing.
        b->widget->setProperty(kShowingStored, true);
        static_cast<MemoEdit *>(b->widget)->SetStoredText(stored.isNull() ? QString()
                                                                          : stored.toString());
        b->widget->setProperty(kShowingStored, false);
        break;
    }
    }
}

// Returns the value in its stored form, not as shown. An unknown column and an empty control both
// give an empty text, so the result alone does not tell them apart. A refused line edit gives the
// last value that was accepted.
QString FieldSet::Value(const QString &column) const
{
    const Bound *b = BoundOf(column);
    if (!b)
        return {};
    switch (b->kind) {
    case Bound::Line:
        return CurrentValue(static_cast<const QLineEdit *>(b->widget)).stored;
    case Bound::Check:
        return static_cast<QCheckBox *>(b->widget)->isChecked() ? QStringLiteral("1")
                                                                : QStringLiteral("0");
    case Bound::Choice:
        return static_cast<ChoiceSet *>(b->widget)->Code();
    case Bound::Combo: {
        auto *combo = static_cast<QComboBox *>(b->widget);
        const int i = combo->currentIndex();
        if (i < 0)
            return {};
        return b->combo.stores == ComboStores::CodeNumber
                   ? combo->itemData(i).toString()
                   : combo->itemData(i, Qt::UserRole + 1).toString();
    }
    case Bound::Memo:
        return static_cast<MemoEdit *>(b->widget)->StoredText();
    }
    return {};
}

QStringList FieldSet::Columns() const
{
    QStringList out;
    for (const Bound &b : bound_)
        out.append(b.column);
    return out;
}

// The columns come in the order in which their controls were added.
QStringList FieldSet::StatementColumns(int statement) const
{
    QStringList out;
    for (const Bound &b : bound_)
        if (b.save == statement)
            out.append(b.column);
    return out;
}

// This is the highest statement number, not the number of statements in use: with columns in 1 and
// 3 it is 3, and Save passes over 2 as empty.
int FieldSet::StatementCount() const
{
    int n = 0;
    for (const Bound &b : bound_)
        n = std::max(n, b.save);
    return n;
}

// A positive number saves that statement alone; zero or less runs them from 1 to the highest. A
// column declared with save 0 is therefore not written here. The first failure ends the run, and
// the statements before it have already been carried out.
bool FieldSet::Save(int statement) const
{
    const int first = statement > 0 ? statement : 1;
    const int last = statement > 0 ? statement : StatementCount();
    for (int s = first; s <= last; ++s) {
        const QStringList columns = StatementColumns(s);
        if (!columns.isEmpty() && !Update(columns))
            return false;
    }
    return true;
}

// Calls the screen's save callback, which is separate from the Save method. Without a callback,
// leaving a field keeps its value in the binder but writes nothing.
void FieldSet::RunScreenSave() const
{
    if (save)
        save();
}

// The common end of a click or pick in a check box, choice or combo. Update has already shown any
// save error, so the results are not looked at. ActionDone follows for each OnPick value, Nothing
// included.
void FieldSet::Picked(const Bound &bound, OnPick onPick)
{
    switch (onPick) {
    case OnPick::Nothing:
        break;
    case OnPick::OwnColumn:
        Update({bound.column});
        break;
    case OnPick::Statement:
        Save(bound.save);
        break;
    case OnPick::Screen:
        RunScreenSave();
        break;
    }
    ActionDone(CaptionOf(bound.widget));
}

QCheckBox *FieldSet::AddCheck(QCheckBox *box, const CheckDecl &declared)
{
    bound_.append(Bound{declared.column, declared.save, box, Bound::Check, {}, {}});
    const QString column = declared.column;
    connect(box, &QCheckBox::clicked, this, [this, column, declared] {
        // The screen's handler runs before Picked, so the values it sets in other controls are
        // part of the save that follows.
        if (declared.onClick)
            declared.onClick();
        if (const Bound *b = BoundOf(column))
            Picked(*b, declared.onPick);
    });
    return box;
}

ChoiceSet *FieldSet::AddChoice(ChoiceSet *set, const ChoiceDecl &declared)
{
    // The declaration is kept with the binding because SetValue needs its whenUnknown later.
    bound_.append(Bound{declared.column, declared.save, set, Bound::Choice, {}, declared});
    const QString column = declared.column;
    connect(set, &ChoiceSet::choiceClicked, this, [this, column, declared](const QString &code) {
        if (declared.onChoose)
            declared.onChoose(code);
        if (const Bound *b = BoundOf(column))
            Picked(*b, declared.onPick);
    });
    return set;
}

// Can be called again to refill the list. The combo must already be in bound_, otherwise nothing
// happens. The current value is read before the list is cleared and selected again afterwards; if
// the new list lacks it, no item is selected.
void FieldSet::FillCombo(QComboBox *combo)
{
    const Bound *bound = nullptr;
    for (const Bound &b : bound_)
        if (b.widget == combo)
            bound = &b;
    if (!bound)
        return;
    const ComboDecl &declared = bound->combo;
    const QString keep = Value(bound->column);
    const QSignalBlocker block(combo);
    combo->clear();
    if (declared.emptyItem)
        combo->addItem(QString());
    for (const CodeEntry &e : CodeList(declared.codeList, declared.orderByNumber)) {
        const QString number = e.number.isNull() ? QString() : PlainNumberText(e.number.toDouble());
        // With showCode, number 3 and text Owner are shown as "3 - Owner"; an entry without a
        // number shows its text alone.
        const QString shown = declared.showCode && !number.isEmpty()
                                  ? number + QStringLiteral(" - ") + e.text
                                  : e.text;
        combo->addItem(shown, number);
        // The bare text is kept beside the number, since the shown text may begin with the code
        // and could not be stored as it is.
        combo->setItemData(combo->count() - 1, e.text, Qt::UserRole + 1);
    }
    // A QComboBox selects its first item by itself when an empty list is filled. Without this an
    // empty column would look as if the first entry had been chosen.
    combo->setCurrentIndex(-1);
    if (!keep.isEmpty())
        SetValue(bound->column, keep);
}

QComboBox *FieldSet::AddCombo(QComboBox *combo, const ComboDecl &declared)
{
    // The binding has to be there before FillCombo runs, because FillCombo finds the declaration
    // through it.
    bound_.append(Bound{declared.column, declared.save, combo, Bound::Combo, declared, {}});
    combo->setEditable(false);
    combo->installEventFilter(this); // the value comes only from the list: typed keys are ignored
    FillCombo(combo);
    if (declared.codeAndText)
        ShowCodeAndText(combo);
    const QString column = declared.column;
    // activated is sent when the user picks an item, even the one already selected, and not when
    // SetValue changes the index.
    connect(combo, &QComboBox::activated, this, [this, column, declared](int index) {
        if (declared.onChoose)
            declared.onChoose(index);
        if (const Bound *b = BoundOf(column))
            Picked(*b, declared.onPick);
    });
    return combo;
}

// A memo has no pick handling: its wiring calls the screen's save callback directly. Its column
// still belongs to the declared statement, so Save includes it. The field set's own table serves
// when no assist table is declared.
MemoEdit *FieldSet::AddMemo(MemoEdit *box, const MemoDecl &declared)
{
    bound_.append(Bound{declared.column, declared.save, box, Bound::Memo, {}, {}});
    MemoFieldDecl m;
    m.table = declared.assistTable.isEmpty() ? table_ : declared.assistTable;
    m.column = declared.column;
    m.entryAssist = declared.entryAssist;
    m.attachmentForm = declared.attachmentForm;
    m.attachmentTable = declared.attachmentTable;
    m.maxLines = declared.maxLines;
    WireMemoField(box, m, [this] { RunScreenSave(); });
    return box;
}

QString FieldSet::Text(const QString &column) const
{
    const QLineEdit *e = Field(column);
    return e ? Value(lineFields_.value(e).column) : QString();
}

// Takes a text as a user would write it and converts it by the field's format. A text that cannot
// be converted is kept as written; Assigns still holds it back if a number column cannot take it.
// Neither onLeave nor a save follows.
void FieldSet::SetText(const QString &column, const QString &text)
{
    QLineEdit *e = Field(column);
    if (!e)
        return;
    LineValue &v = values_[e];
    const TypedValue t = ValueOfText(text, v.format);
    v.stored = t.refusal.isEmpty() ? t.stored : text;
    v.state = LineValue::State::Edited;
    ShowValue(e);
}

// The counterpart of SetText for a value already in stored form: it is taken over without
// conversion or check.
void FieldSet::SetStored(const QString &column, const QString &stored)
{
    QLineEdit *e = Field(column);
    if (!e)
        return;
    LineValue &v = values_[e];
    v.stored = stored;
    v.state = LineValue::State::Edited;
    ShowValue(e);
}

// Only line edits can be refused; other controls and unknown columns give false.
bool FieldSet::IsRefused(const QString &column) const
{
    const QLineEdit *e = Field(column);
    return e && !CurrentValue(e).refusal.isEmpty();
}

QList<QLineEdit *> FieldSet::RefusedFields() const
{
    QList<QLineEdit *> out;
    for (QLineEdit *e : order_)
        if (!CurrentValue(e).refusal.isEmpty())
            out.append(e);
    return out;
}

// Tells before the field is left whether its text would be turned down. A text that LeaveField has
// already refused gives false, because it has become the binderText; IsRefused answers for that
// one.
bool FieldSet::WouldRefuse(const QLineEdit *edit) const
{
    auto it = values_.constFind(edit);
    return it != values_.constEnd() && edit->text() != it->binderText &&
           !ValueOfTyped(TypedText(edit), it->format).refusal.isEmpty();
}

// Drops what was typed and shows the stored value again. This works after a refusal too, since a
// refused text does not overwrite the stored one.
void FieldSet::KeepLastGoodValue(QLineEdit *edit)
{
    auto it = values_.find(edit);
    if (it == values_.end())
        return;
    it->state = LineValue::State::Unchanged;
    it->binderText = QString(); // whatever the box shows now is the binder's again
    ShowValue(edit);
}

ValueFormat FieldSet::FormatOf(const FieldDecl &fieldSpec) const
{
    ValueFormat f;
    f.format = fieldSpec.format;
    f.columnType = ColumnType(fieldSpec.column);
    // The order of these tests matters. A percentage also has a number column, and a date format
    // is not empty, so either would end up as a plain number if that test came first.
    if (fieldSpec.kind == kPercentField)
        f.kind = ValueKind::Percent;
    else if (fieldSpec.dateCheck || IsDateFormat(fieldSpec.format) || f.columnType == kDate)
        f.kind = ValueKind::Date;
    else if (IsNumberField(fieldSpec) || !fieldSpec.format.isEmpty())
        f.kind = ValueKind::Number;
    return f;
}

// A mask leaves its separators in the text even when nothing is typed: an empty 00-0000000 box
// reads as "-". Without a letter or digit the text counts as empty.
QString FieldSet::TypedText(const QLineEdit *edit)
{
    const QString t = edit->text();
    if (!edit->inputMask().isEmpty()) {
        bool any = false;
        for (QChar c : t)
            any = any || c.isLetterOrNumber();
        if (!any)
            return {};
    }
    return t;
}

TypedValue FieldSet::CurrentValue(const QLineEdit *edit) const
{
    auto it = values_.constFind(edit);
    if (it == values_.constEnd()) {
        TypedValue t;
        t.stored = TypedText(edit);
        return t;
    }
    TypedValue kept;
    kept.stored = it->stored;
    if (it->state == LineValue::State::Refused && edit->text() == it->binderText) {
        // The callers here test only whether the refusal is empty; the real message was shown by
        // LeaveField.
        kept.refusal = QStringLiteral("refused");
        return kept;
    }
    if (edit->text() == it->binderText)
        return kept;
    // Typed into the entered box: what is typed so far, when it can be stored (a screen that
    // saves on every key); its leaving decides the rest. A text put in from outside the binder (a
    // paste handler, entry assist, a test) reads as written, and is refused as such.
    const bool entered = edit->property("qvEntered").toBool();
    const TypedValue read = entered ? ValueOfTyped(TypedText(edit), it->format)
                                    : ValueOfText(TypedText(edit), it->format);
    if (read.refusal.isEmpty())
        return read;
    // Half-typed text in an entered box is not reported as refused; the last stored value stands
    // in for it until the field is left.
    if (!entered)
        kept.refusal = read.refusal;
    return kept;
}

// Returns whether the value counts as changed, which decides if handlers and a save follow.
// Mending a refused text counts as a change even when the result equals the old value. An equal
// value leaves the stored text exactly as it was.
bool FieldSet::TakeValue(LineValue &value, const QString &stored)
{
    const bool changed = value.state == LineValue::State::Refused ||
                         !SameStoredValue(stored, value.stored, value.format.kind);
    if (changed)
        value.stored = stored;
    value.state = changed ? LineValue::State::Edited : LineValue::State::Unchanged;
    return changed;
}

void FieldSet::PutText(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text) // unchanged texts are not rewritten (a screen reader reads each)
        edit->setText(text);
    // Read back from the box instead of copied from the argument, because a mask or maxLength can
    // alter what was set. Otherwise the altered text would later pass for typing.
    values_[edit].binderText = edit->text();
}

void FieldSet::ShowValue(QLineEdit *edit)
{
    const LineValue &v = values_[edit];
    // Both conditions are needed: LeaveField clears qvEntered before it shows the value, so the
    // display form appears then even if the box still has the focus.
    const bool editing = edit->property("qvEntered").toBool() && edit->hasFocus();
    PutText(edit, editing ? EditTextOf(v.stored, v.format) : DisplayTextOf(v.stored, v.format));
}

QList<SqlAssign> FieldSet::Assigns(const QStringList &columns) const
{
    QList<SqlAssign> out;
    for (const QString &c : columns) {
        // A text refused when its field was left is not written: the stored value stays, and
        // the rest of the statement is saved.
        if (IsRefused(c))
            continue;
        const QString text = Value(c);
        // Catches values that did not come through LeaveField, such as a text SetText kept as
        // written or a value from another kind of control. The column is left out without a
        // message.
        if (!NumberRefusal(ColumnType(c), text).isEmpty())
            continue;
        out.append(SqlAssignOfControl(table_, c, text));
    }
    return out;
}

int FieldSet::ColumnType(const QString &column) const
{
    if (const TableInfo *t = CatalogOf(WorkingDb()).Table(table_))
        if (const ColumnInfo *c = t->Column(column))
            return c->type;
    // An unknown table or column is treated as text.
    return kText;
}

bool FieldSet::IsNumberField(const FieldDecl &fieldSpec) const
{
    const int type = ColumnType(fieldSpec.column);
    return !IsTextType(type) && type != kDate && type != kBoolean && !IsBinaryType(type);
}

// Shows the error itself, so callers need only the result.
bool FieldSet::Update(const QStringList &columns) const
{
    const QString e = RunUpdate(WorkingDb(), table_, Assigns(columns));
    ReportSaveError(table_, e);
    return e.isEmpty();
}

// Completes an edit: the text is compared, converted, then refused or taken, and a changed value
// is passed on to be saved. The order is binding, since each step relies on the state left by the
// one before.
void FieldSet::LeaveField(QLineEdit *edit)
{
    const FieldDecl *s = FieldSpecOf(edit);
    if (!s)
        return;
    // Cleared first, so that a focus change caused by a message or handler below is not handled as
    // a second leaving.
    edit->setProperty("qvEntered", false);
    // Runs before the comparison, so a text that the screen changes here is still read as typed.
    if (beforeLeave)
        beforeLeave(edit);
    SetFocusColours(edit, false);
    LineValue &v = values_[edit];
    if (edit->text() == v.binderText) {
        // Only passed through: the value stays as it is (a refused text stays for mending).
        if (v.state != LineValue::State::Refused)
            ShowValue(edit);
        return;
    }
    if (s->upperCaseOnLeave)
        edit->setText(edit->text().toUpper());
    const TypedValue typed = ValueOfTyped(TypedText(edit), v.format);
    if (!typed.refusal.isEmpty()) {
        // Refused as typed: the text stays for the user to mend, the stored value with it, and
        // the message is shown once for it.
        v.state = LineValue::State::Refused;
        // With the refused text as binderText, leaving the field again without mending it ends at
        // the comparison above, and Assigns skips the column until the text changes.
        v.binderText = edit->text();
        ShowMessage(typed.refusal, typed.refusalTitle, typed.refusalIcon);
        ReturnFocus(edit);
        return;
    }
    const bool changed = TakeValue(v, typed.stored);
    ShowValue(edit);
    if (typed.askPercentQuestion)
        AskAboutLargePercent(edit);
    // Called even when the typed text comes to the same value; the steps after it are for real
    // changes.
    if (checkLeft)
        checkLeft(edit);
    if (!changed)
        return;
    // Runs before the save, so values derived from this field can be written along with it.
    if (s->onLeave)
        s->onLeave();
    // A screen that sets afterLeave takes over the saving: the save callback is then not called
    // from here.
    if (afterLeave)
        afterLeave(edit);
    else
        RunScreenSave();
    ActionDone(CaptionOf(edit));
}

// Takes over what is typed while the cursor stays in the field. The box is not rewritten, and a
// text that cannot be stored yet is passed over silently for LeaveField to judge. Nothing is saved
// here, and a later LeaveField finds the text equal to binderText and treats the field as only
// passed through.
void FieldSet::TakeTyping(QLineEdit *edit)
{
    const FieldDecl *s = FieldSpecOf(edit);
    auto it = values_.find(edit);
    if (!s || it == values_.end() || edit->text() == it->binderText)
        return;
    const TypedValue typed = ValueOfTyped(TypedText(edit), it->format);
    if (!typed.refusal.isEmpty())
        return;
    it->binderText = edit->text();
    if (!TakeValue(*it, typed.stored))
        return;
    if (s->onLeave)
        s->onLeave();
    ActionDone(CaptionOf(edit));
}

// Prepares the box for editing. selectAsDeclared is false when a key is already on its way, which
// changes how the text is selected.
void FieldSet::EnterLine(QLineEdit *edit, bool selectAsDeclared)
{
    LineValue &v = values_[edit];
    // A text put in from outside the binder since it last showed the value reads as written.
    if (edit->text() != v.binderText)
        if (const TypedValue t = CurrentValue(edit); t.refusal.isEmpty())
            TakeValue(v, t.stored);
    edit->setProperty("qvEntered", true);
    // The value is edited at full precision; a refused text stays as typed.
    if (v.state != LineValue::State::Refused)
        PutText(edit, EditTextOf(v.stored, v.format));
    else
        v.binderText = edit->text();
    if (beforeEnter)
        beforeEnter(edit);
    const FieldDecl &s = lineFields_[edit];
    // EditTextOf has already prepared a percentage for editing, so the field is passed as a masked
    // one. The rule for kPercentField would shift a number below 1 again: 0.5 percent would turn
    // into 50.
    FieldGotFocus(edit, s.kind == kPercentField ? kMaskedField : s.kind,
                  s.selectAll && selectAsDeclared);
    // Entered by a key already on its way: the whole value is replaced by it, now.
    if (!selectAsDeclared && s.selectAll)
        edit->selectAll();
}

void PutCursorAtFirstFreePlace(QLineEdit *edit)
{
    // After the click or key that gave the focus has placed the cursor: keys typed at once must
    // land in the mask's first blank, not after its last place where they would vanish.
    QTimer::singleShot(0, edit, [edit] {
        if (!edit->hasFocus() || edit->inputMask().isEmpty() || edit->hasSelectedText())
            return;
        // A mask may end in a semicolon and its blank character: 00-0000000;_ uses the underscore,
        // and without one it is a space. With 12-_______ shown, the cursor goes to position 3; a
        // full mask puts it at the end.
        const QString mask = edit->inputMask();
        const int semicolon = mask.lastIndexOf(QLatin1Char(';'));
        const QChar blank = semicolon >= 0 && semicolon + 1 < mask.size() ? mask.at(semicolon + 1)
                                                                          : QLatin1Char(' ');
        const int free = edit->displayText().indexOf(blank);
        edit->setCursorPosition(free >= 0 ? free : int(edit->displayText().size()));
    });
}

// Watches the combos and the line edits that are typed into. Only printable keys on a combo are
// swallowed; for a line edit the events go on to the box after the work here.
bool FieldSet::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *combo = qobject_cast<QComboBox *>(watched);
        combo && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Arrows and Tab carry no printable character and still reach the combo, while letters and
        // the space bar do not.
        return !text.isEmpty() && text.at(0).isPrint();
    }
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit || !lineFields_.contains(edit))
        return QObject::eventFilter(watched, event);
    // A key reaching a field whose getting of the focus went unseen (the focus given while its
    // window was not yet shown): the field is entered first, so what is typed is left and stored.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) &&
        edit->hasFocus() && !edit->property("qvEntered").toBool()) {
        EnterLine(edit, false);
        if (lineFields_[edit].onEnter)
            lineFields_[edit].onEnter();
        // The key goes on to the box, where it replaces the selected text or is inserted at the
        // cursor.
        return false;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // A menu or another window taking the focus for a moment is no leaving of the field;
        // the field is entered once, however the focus came (a click, Tab, the window opening).
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const bool entered = edit->property("qvEntered").toBool();
        if (event->type() == QEvent::FocusIn) {
            // Back from a menu or another window: the unfinished text stays, without being shown
            // or selected anew.
            if (entered)
                return false;
            EnterLine(edit);
            // A field that selects everything on entry is left out, since moving the cursor would
            // undo the selection.
            if (!edit->inputMask().isEmpty() && !lineFields_[edit].selectAll)
                PutCursorAtFirstFreePlace(edit);
            if (lineFields_[edit].onEnter)
                lineFields_[edit].onEnter();
        } else if (entered && reason != Qt::PopupFocusReason &&
                   reason != Qt::ActiveWindowFocusReason) {
            LeaveField(edit);
        }
    }
    return false;
}

} // namespace qv

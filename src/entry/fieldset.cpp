#include "entry/fieldset.h"
#include "entry/undoaction.h"

#include "entry/choiceset.h"
#include "entry/codetextcombo.h"
#include "entry/memofield.h"
#include "entry/textfilter.h"
#include "store/catalog.h"
#include "store/codelists.h"
#include "store/format.h"
#include "store/message.h"
#include "store/values.h"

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
    if (!format.isEmpty())
        return FormatValue(value, format);
    const int id = value.metaType().id();
    if (id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::Int ||
        id == QMetaType::LongLong)
        return PlainNumberText(value.toDouble());
    return value.toString();
}

void ReportSaveError(const QString &what, const QString &error)
{
    if (error.isEmpty())
        return;
    ShowMessage(QStringLiteral("The changes could not be saved to ") + what +
                    QStringLiteral(":\n") + error,
                QStringLiteral("Save Error"), MsgIcon::Error);
}

FieldSet::FieldSet(const QString &table, QObject *parent) : QObject(parent), table_(table) {}

QLineEdit *FieldSet::Add(QLineEdit *edit, const FieldDecl &fieldSpec)
{
    lineFields_.insert(edit, fieldSpec);
    order_.append(edit);
    bound_.append(Bound{fieldSpec.column, fieldSpec.save, edit, Bound::Line, {}, {}});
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
        connect(edit, &QLineEdit::textEdited, edit, [edit, length] {
            if (edit->maxLength() > length)
                edit->setMaxLength(std::max(length, int(edit->text().size())));
        });
    }
    RestrictToWindows1252(edit);
    edit->installEventFilter(this);
    if (fieldSpec.numericKeys)
        connect(edit, &QLineEdit::textEdited, this, [edit] { CheckNumericText(edit); });
    return edit;
}

QWidget *FieldSet::Screen() const
{
    return qobject_cast<QWidget *>(parent());
}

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

const FieldDecl *FieldSet::FieldSpecOf(const QLineEdit *edit) const
{
    auto it = lineFields_.constFind(edit);
    return it == lineFields_.constEnd() ? nullptr : &it.value();
}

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
        const int i = row.indexOf(b.column);
        SetValue(b.column, i < 0 ? QVariant() : row.value(i));
    }
}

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
    if (item.toString() == stored)
        return true;
    bool a = false, b = false;
    const double x = item.toDouble(&a);
    const double y = stored.trimmed().toDouble(&b);
    return a && b && x == y;
}

} // namespace

void FieldSet::SetValue(const QString &column, const QVariant &stored)
{
    const Bound *b = BoundOf(column);
    if (!b)
        return;
    switch (b->kind) {
    case Bound::Line: {
        auto *e = static_cast<QLineEdit *>(b->widget);
        const QString shown = ShownValue(stored, lineFields_[e].format);
        // Showing a value never cuts it: only typing is held to the field's length.
        if (const int length = e->property(kFieldLength).toInt(); length > 0)
            e->setMaxLength(std::max(length, int(shown.size())));
        e->setText(shown);
        break;
    }
    case Bound::Check:
        static_cast<QCheckBox *>(b->widget)->setChecked(
            !stored.isNull() && stored.toString() != QLatin1String("0") &&
            stored.toString().compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 &&
            !stored.toString().isEmpty());
        break;
    case Bound::Choice: {
        auto *set = static_cast<ChoiceSet *>(b->widget);
        QString code = stored.isNull() ? QString() : stored.toString().trimmed();
        if (!code.isEmpty() && stored.metaType().id() != QMetaType::QString)
            code = PlainNumberText(stored.toDouble());
        if (code.isEmpty())
            set->SelectCode(b->choice.whenEmpty);
        else
            set->SelectCode(code, b->choice.whenUnknown);
        break;
    }
    case Bound::Combo: {
        auto *combo = static_cast<QComboBox *>(b->widget);
        const QString code = stored.isNull() ? QString() : stored.toString().trimmed();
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

QString FieldSet::Value(const QString &column) const
{
    const Bound *b = BoundOf(column);
    if (!b)
        return {};
    switch (b->kind) {
    case Bound::Line:
        return Text(column);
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

QStringList FieldSet::StatementColumns(int statement) const
{
    QStringList out;
    for (const Bound &b : bound_)
        if (b.save == statement)
            out.append(b.column);
    return out;
}

int FieldSet::StatementCount() const
{
    int n = 0;
    for (const Bound &b : bound_)
        n = std::max(n, b.save);
    return n;
}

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

void FieldSet::RunScreenSave() const
{
    if (save)
        save();
}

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
        if (declared.onClick)
            declared.onClick();
        if (const Bound *b = BoundOf(column))
            Picked(*b, declared.onPick);
    });
    return box;
}

ChoiceSet *FieldSet::AddChoice(ChoiceSet *set, const ChoiceDecl &declared)
{
    bound_.append(Bound{declared.column, declared.save, set, Bound::Choice, {}, declared});
    if (!declared.whenEmpty.isEmpty())
        set->SelectCode(declared.whenEmpty);
    const QString column = declared.column;
    connect(set, &ChoiceSet::choiceClicked, this, [this, column, declared](const QString &code) {
        if (declared.onChoose)
            declared.onChoose(code);
        if (const Bound *b = BoundOf(column))
            Picked(*b, declared.onPick);
    });
    return set;
}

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
        const QString shown = declared.showCode && !number.isEmpty()
                                  ? number + QStringLiteral(" - ") + e.text
                                  : e.text;
        combo->addItem(shown, number);
        combo->setItemData(combo->count() - 1, e.text, Qt::UserRole + 1);
    }
    combo->setCurrentIndex(-1);
    if (!keep.isEmpty())
        SetValue(bound->column, keep);
}

QComboBox *FieldSet::AddCombo(QComboBox *combo, const ComboDecl &declared)
{
    bound_.append(Bound{declared.column, declared.save, combo, Bound::Combo, declared, {}});
    combo->setEditable(false);
    combo->installEventFilter(this); // the value comes only from the list: typed keys are ignored
    FillCombo(combo);
    if (declared.codeAndText)
        ShowCodeAndText(combo);
    const QString column = declared.column;
    connect(combo, &QComboBox::activated, this, [this, column, declared](int index) {
        if (declared.onChoose)
            declared.onChoose(index);
        if (const Bound *b = BoundOf(column))
            Picked(*b, declared.onPick);
    });
    return combo;
}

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
    if (!e)
        return {};
    const QString t = e->text();
    if (lineFields_.value(e).kind == kPercentField && t.contains(QLatin1Char('%')))
        if (const auto shown = TypedNumber(t))
            return ShiftedNumberText(*shown, -2); // shown under a percent format
    // Other formatted texts ("$1,250", "($250)") are stored by the number rule, which reads them.
    if (!e->inputMask().isEmpty()) {
        bool any = false;
        for (QChar c : t)
            any = any || c.isLetterOrNumber();
        if (!any)
            return {};
    }
    return t;
}

void FieldSet::SetText(const QString &column, const QString &text)
{
    if (QLineEdit *e = Field(column))
        e->setText(text);
}

QList<SqlAssign> FieldSet::Assigns(const QStringList &columns) const
{
    QList<SqlAssign> out;
    for (const QString &c : columns) {
        const QString text = BoundOf(c) ? Value(c) : Text(c);
        // A number that was refused when its field was left is not written: the stored value
        // stays, and the rest of the statement is saved.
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
    return kText;
}

bool FieldSet::IsNumberField(const FieldDecl &fieldSpec) const
{
    const int type = ColumnType(fieldSpec.column);
    return !IsTextType(type) && type != kDate && type != kBoolean && !IsBinaryType(type);
}

bool FieldSet::Update(const QStringList &columns) const
{
    const QString e = RunUpdate(WorkingDb(), table_, Assigns(columns));
    ReportSaveError(table_, e);
    return e.isEmpty();
}

void FieldSet::LeaveField(QLineEdit *edit)
{
    const FieldDecl *s = FieldSpecOf(edit);
    if (!s)
        return;
    edit->setProperty("qvEntered", false);
    if (beforeLeave)
        beforeLeave(edit);
    if (s->upperCaseOnLeave)
        edit->setText(edit->text().toUpper());
    auto finish = [&] {
        if (s->onLeave)
            s->onLeave();
        if (afterLeave)
            afterLeave(edit);
        else
            RunScreenSave();
        ActionDone(CaptionOf(edit));
    };
    if (leaveOverride && leaveOverride(edit)) {
        finish();
        return;
    }
    FieldLostFocus(edit, s->kind);
    if (s->dateCheck)
        ValidateDateControl(edit);
    const QString stored = Text(s->column);
    const bool number = IsNumberField(*s);
    if (const QString refused = number ? NumberRefusal(ColumnType(s->column), stored) : QString();
        !refused.isEmpty()) {
        // Refused as typed: the text stays for the user to mend, and the stored value with it.
        ShowMessage(refused, NumberRefusalTitle(), MsgIcon::Error);
        ReturnFocus(edit);
    } else if (!stored.trimmed().isEmpty() && edit->inputMask().isEmpty()) {
        const std::optional<double> value = TypedNumber(stored);
        if (!s->format.isEmpty() && IsDateFormat(s->format))
            edit->setText(FormatValue(QVariant(edit->text()), s->format));
        else if (!s->format.isEmpty() && value)
            edit->setText(FormatValue(*value + 0.0, s->format));
        else if (number && value && *value == 0 && stored.contains(QLatin1Char('-')))
            edit->setText(QStringLiteral("0")); // "-0" is 0
    }
    finish();
}

void PutCursorAtFirstFreePlace(QLineEdit *edit)
{
    // After the click or key that gave the focus has placed the cursor: keys typed at once must
    // land in the mask's first blank, not after its last place where they would vanish.
    QTimer::singleShot(0, edit, [edit] {
        if (!edit->hasFocus() || edit->inputMask().isEmpty() || edit->hasSelectedText())
            return;
        const QString mask = edit->inputMask();
        const int semicolon = mask.lastIndexOf(QLatin1Char(';'));
        const QChar blank = semicolon >= 0 && semicolon + 1 < mask.size() ? mask.at(semicolon + 1)
                                                                          : QLatin1Char(' ');
        const int free = edit->displayText().indexOf(blank);
        edit->setCursorPosition(free >= 0 ? free : int(edit->displayText().size()));
    });
}

bool FieldSet::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *combo = qobject_cast<QComboBox *>(watched);
        combo && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        return !text.isEmpty() && text.at(0).isPrint();
    }
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit || !lineFields_.contains(edit))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // A menu or another window taking the focus for a moment is no leaving of the field;
        // the field is entered once, however the focus came (a click, Tab, the window opening).
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const bool entered = edit->property("qvEntered").toBool();
        if (event->type() == QEvent::FocusIn) {
            if (entered)
                return false;
            edit->setProperty("qvEntered", true);
            if (beforeEnter)
                beforeEnter(edit);
            // A percentage shown under its format ("8.5000%") is the stored fraction again
            // before the field's own entry rule runs.
            // From 100 % up the fraction is 1 or more, which the entry rule would leave as it is
            // (and leaving would divide it again): the field shows the percent number itself.
            if (lineFields_[edit].kind == kPercentField &&
                edit->text().contains(QLatin1Char('%'))) {
                const double shown = NumberFromText(edit->text());
                edit->setText(shown >= 100 ? PlainNumberText(shown)
                                           : Text(lineFields_[edit].column));
            }
            FieldGotFocus(edit, lineFields_[edit].kind, lineFields_[edit].selectAll);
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

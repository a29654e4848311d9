#include "entry/fieldset.h"

#include "entry/textfilter.h"
#include "store/catalog.h"
#include "store/format.h"
#include "store/message.h"
#include "store/values.h"

#include <QDateTime>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSqlQuery>

namespace qv {

QString EnsureOneRow(const QSqlDatabase &db, const QString &table)
{
    const TableInfo *info = CatalogOf(db).Table(table);
    if (!info)
        return QStringLiteral("Unknown table %1").arg(table);
    if (RowExists(db, info->name, -1, 0))
        return {};
    return RunSql(db, QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(info->name));
}

QSqlRecord ReadSingleRow(const QSqlDatabase &db, const QString &table)
{
    const TableInfo *info = CatalogOf(db).Table(table);
    if (!info)
        return {};
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid LIMIT 1").arg(info->name)) && q.next())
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
    if (id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::Int || id == QMetaType::LongLong)
        return PlainNumberText(value.toDouble());
    return value.toString();
}

void ReportSaveError(const QString &what, const QString &error)
{
    if (error.isEmpty())
        return;
    ShowMessage(QStringLiteral("The changes could not be saved to ") + what + QStringLiteral(":\n") + error,
                QStringLiteral("Save Error"), MsgIcon::Error);
}

FieldSet::FieldSet(const QString &table, QObject *parent) : QObject(parent), table_(table) {}

QLineEdit *FieldSet::Add(QLineEdit *edit, const FieldSpec &fieldSpec)
{
    specs_.insert(edit, fieldSpec);
    order_.append(edit);
    if (!fieldSpec.mask.isEmpty())
        edit->setInputMask(fieldSpec.mask);
    int length = fieldSpec.maxLength;
    if (length == 0) {
        if (const TableInfo *t = CatalogOf(WorkingDb()).Table(table_))
            if (const ColumnInfo *c = t->Column(fieldSpec.column); c && IsTextType(c->type) && c->type != kMemo)
                length = c->size;
    }
    if (length > 0 && fieldSpec.mask.isEmpty())
        edit->setMaxLength(length);
    RestrictToWindows1252(edit);
    edit->installEventFilter(this);
    if (fieldSpec.numericKeys)
        connect(edit, &QLineEdit::textEdited, this, [edit] { CheckNumericText(edit); });
    return edit;
}

QLineEdit *FieldSet::Field(const QString &column) const
{
    for (QLineEdit *e : order_)
        if (specs_.value(e).column.compare(column, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

QList<QLineEdit *> FieldSet::Fields() const { return order_; }

const FieldSpec *FieldSet::FieldSpecOf(const QLineEdit *edit) const
{
    auto it = specs_.constFind(edit);
    return it == specs_.constEnd() ? nullptr : &it.value();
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
    for (QLineEdit *e : order_) {
        const FieldSpec &s = specs_[e];
        const int i = row.indexOf(s.column);
        e->setText(i < 0 ? QString() : ShownValue(row.value(i), s.format));
    }
}

QString FieldSet::Text(const QString &column) const
{
    const QLineEdit *e = Field(column);
    if (!e)
        return {};
    const QString t = e->text();
    if (specs_.value(e).kind == kPercentField && t.contains(QLatin1Char('%')))
        return PlainNumberText(NumberFromText(t) / 100.0); // shown under a percent format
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
    for (const QString &c : columns)
        out.append(SqlAssignOfControl(table_, c, Text(c)));
    return out;
}

bool FieldSet::Update(const QStringList &columns) const
{
    const QString e = RunUpdate(WorkingDb(), table_, Assigns(columns));
    ReportSaveError(table_, e);
    return e.isEmpty();
}

void FieldSet::LeaveField(QLineEdit *edit)
{
    const FieldSpec *s = FieldSpecOf(edit);
    if (!s)
        return;
    edit->setProperty("qvEntered", false);
    if (beforeLeave)
        beforeLeave(edit);
    if (s->upperCaseOnLeave)
        edit->setText(edit->text().toUpper());
    if (leaveOverride && leaveOverride(edit)) {
        if (afterLeave)
            afterLeave(edit);
        return;
    }
    FieldLostFocus(edit, s->kind);
    if (s->dateCheck)
        ValidateDateControl(edit);
    if (!s->format.isEmpty() && !edit->text().trimmed().isEmpty() && edit->inputMask().isEmpty())
        edit->setText(FormatValue(IsDateFormat(s->format) ? QVariant(edit->text()) : QVariant(NumberFromText(edit->text())),
                                  s->format));
    if (afterLeave)
        afterLeave(edit);
}

bool FieldSet::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit || !specs_.contains(edit))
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
            if (specs_[edit].kind == kPercentField && edit->text().contains(QLatin1Char('%')))
                edit->setText(Text(specs_[edit].column));
            FieldGotFocus(edit, specs_[edit].kind, specs_[edit].selectAll);
        } else if (entered && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            LeaveField(edit);
        }
    }
    return false;
}

} // namespace qv

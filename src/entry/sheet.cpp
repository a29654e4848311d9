/*
 * Builds a grid of labelled line edits from a declaration and binds each edit to a table column
 * through one field set, which holds the stored texts. Leaving an amount runs the screen's compute
 * callback, which reads the inputs and writes its results back by column name. The save callback
 * runs when a cell is left. Both callbacks are looked up at the moment they are needed, so the
 * screen can assign them after construction. A guard flag keeps a computation from starting
 * another one inside itself.
 */
#include "entry/sheet.h"

#include "entry/mnemonics.h"

#include "entry/fields.h"
#include "entry/fieldset.h"
#include "rules/equitycalc.h"
#include "rules/format.h"
#include "rules/message.h"
#include "rules/values.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace qv {

namespace {

constexpr int kNumberLength = 64; // a masked box's default length

QLabel *SheetLabel(const QString &objectName, const QString &text, QWidget *parent,
                   Qt::Alignment align, bool bold)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    l->setAlignment(align | Qt::AlignVCenter);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A line's caption as a name ("+" for an officer's own line says "Other").
QString CaptionText(const SheetLine &line)
{
    // "&&" is the caption's ampersand ("Operating & Other Expenses"), a single "&" an Alt key.
    const QString caption = PlainCaption(line.caption);
    // Captions such as "+", " + " or a blank one all give "Other", so an accessible name never
    // starts with a bare sign or nothing.
    return caption.trimmed() == QLatin1String("+") || caption.trimmed().isEmpty()
               ? QStringLiteral("Other")
               : caption.trimmed();
}

} // namespace

// Fills in the years 1 to 6: "Curr_Assets_%1" gives Curr_Assets_1 up to Curr_Assets_6, in that
// order.
QStringList Sheet::YearColumns(const QString &pattern)
{
    QStringList out;
    for (int y = 1; y <= kYears; ++y)
        out.append(pattern.arg(y));
    return out;
}

// Two patterns give twelve names, all six years of the first before those of the second.
QStringList Sheet::YearColumns(const QStringList &patterns)
{
    QStringList out;
    for (const QString &p : patterns)
        out += YearColumns(p);
    return out;
}

Sheet::Sheet(const QString &objectName, const SheetDecl &layout, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    fields_ = new FieldSet(layout.table, this);
    // The save member is read on each call, not captured, so a callback assigned or replaced later
    // is the one that runs.
    fields_->afterLeave = [this](QLineEdit *) {
        if (save)
            save();
    };

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(3);
    // Column 0 holds the captions and each year takes two columns, so with six years the RMA
    // column is 1 + 12 = 13.
    const int rmaColumn = 1 + 2 * kYears;
    // Year 1 has its amount in column 1 and its ratio in column 2, year 2 has 3 and 4, and year 6
    // has 11 and 12.
    auto amountColumn = [](int y) { return 1 + 2 * (y - 1); };

    // Headings of the year columns and of the RMA column.
    for (int y = 1; y <= kYears && y <= layout.yearHeadings.size(); ++y)
        grid->addWidget(SheetLabel(QStringLiteral("lblYearHeading%1").arg(y),
                                   layout.yearHeadings[y - 1], this, Qt::AlignHCenter, true),
                        0, amountColumn(y), 1, 2);
    grid->addWidget(
        SheetLabel(QStringLiteral("lblRMA"), layout.rmaHeading, this, Qt::AlignHCenter, true), 0,
        rmaColumn);

    // An officer's own line label is reached in the first year column, just before its line's
    // amount (it stands on that row, left of it): the screen opens on the first year's input.
    QList<QList<QLineEdit *>> yearOrder(kYears);
    QList<QLineEdit *> rmaOrder;

    // Row 0 is taken by the column headings. From here row is the next free one, and each heading,
    // year row or line moves it on by one.
    int row = 1;
    if (!layout.yearPattern.isEmpty()) {
        auto *caption =
            SheetLabel(QStringLiteral("lblYear"), layout.yearCaption, this, Qt::AlignRight, false);
        grid->addWidget(caption, row, 0);
        // Shares the map with the line captions, so CaptionOf("Year") finds this label; a line
        // named "Year" would replace it.
        captions_.insert(QStringLiteral("Year"), caption);
        for (int y = 1; y <= kYears; ++y) {
            QLineEdit *e = AddCell(QStringLiteral("txtYear%1").arg(y), layout.yearPattern.arg(y),
                                   Role::Text, {});
            e->setAccessibleName(QStringLiteral("%1, year %2").arg(layout.yearCaption).arg(y));
            e->setAlignment(Qt::AlignCenter);
            grid->addWidget(e, row, amountColumn(y), 1, 2);
            yearOrder[y - 1].append(e);
            if (y == 1)
                caption->setBuddy(e);
        }
        ++row;
    }

    for (const SheetLine &line : layout.lines) {
        if (!line.heading.isEmpty()) {
            grid->addWidget(
                SheetLabel(QStringLiteral("lbl") + line.name + QStringLiteral("Heading"),
                           line.heading, this, Qt::AlignLeft, true),
                row, 0, 1, rmaColumn + 1);
            // The heading has a row to itself across all 14 columns, so the line's own cells go
            // one row lower.
            ++row;
        }
        QLabel *caption = nullptr;
        if (!line.labelColumn.isEmpty()) {
            auto *box = new QWidget(this);
            auto *h = new QHBoxLayout(box);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(4);
            caption = SheetLabel(QStringLiteral("lbl") + line.name, line.caption, box,
                                 Qt::AlignRight, line.bold);
            // The label edit is created inside box, beside its caption, but AddCell still binds it
            // to the sheet's field set like the other cells.
            QLineEdit *own = AddCell(QStringLiteral("txt") + line.name + QStringLiteral("Label"),
                                     line.labelColumn, Role::Text, {}, box);
            own->setAccessibleName(QStringLiteral("%1 label").arg(CaptionText(line)));
            own->setAlignment(Qt::AlignCenter);
            h->addWidget(caption);
            h->addWidget(own, 1);
            grid->addWidget(box, row, 0);
            // This runs before the year loop below appends the line's first amount, which is what
            // puts the label just ahead of that amount in the tab order.
            if (!line.computed)
                yearOrder[0].append(own);
        } else {
            caption = SheetLabel(QStringLiteral("lbl") + line.name, line.caption, this,
                                 Qt::AlignRight, line.bold);
            grid->addWidget(caption, row, 0);
        }
        captions_.insert(line.name, caption);
        for (int y = 1; y <= kYears; ++y) {
            QLineEdit *e =
                AddCell(QStringLiteral("msk%1%2").arg(line.name).arg(y), line.pattern.arg(y),
                        line.computed ? Role::Result : Role::Amount, line.format);
            e->setAccessibleName(QStringLiteral("%1, year %2").arg(CaptionText(line)).arg(y));
            grid->addWidget(e, row, amountColumn(y));
            if (!line.computed) {
                yearOrder[y - 1].append(e);
                // A line with its own label edit gets no buddy, so an Alt key in its caption would
                // not jump to the amount.
                if (y == 1 && line.labelColumn.isEmpty())
                    caption->setBuddy(e);
            }
            if (!line.ratioPattern.isEmpty()) {
                QLineEdit *r = AddCell(QStringLiteral("msk%1Ratio%2").arg(line.name).arg(y),
                                       line.ratioPattern.arg(y), Role::Result, layout.ratioFormat);
                r->setAccessibleName(
                    QStringLiteral("%1 ratio, year %2").arg(CaptionText(line)).arg(y));
                // Replaces the wider minimum that AddCell has just set for numeric cells, so it
                // has to come after that call.
                r->setFixedWidth(r->fontMetrics().horizontalAdvance(QStringLiteral("-000%")) + 8);
                // A hidden ratio cell is still created and bound, so compute can write its column
                // and Assigns can save it.
                r->setVisible(line.ratioShown);
                grid->addWidget(r, row, amountColumn(y) + 1);
            }
        }
        if (!line.rmaColumn.isEmpty()) {
            QLineEdit *e = AddCell(QStringLiteral("msk%1RMA").arg(line.name), line.rmaColumn,
                                   Role::Rma, layout.rmaFormat);
            e->setAccessibleName(
                QStringLiteral("%1, %2").arg(CaptionText(line), layout.rmaHeading));
            e->setVisible(line.rmaShown);
            grid->addWidget(e, row, rmaColumn);
            // A hidden RMA cell stays bound to its column but is kept out of the tab chain.
            if (line.rmaShown)
                rmaOrder.append(e);
        }
        ++row;
    }
    // Only the amount columns stretch, so they share spare width while captions, ratios and RMA
    // keep their natural size.
    for (int y = 1; y <= kYears; ++y)
        grid->setColumnStretch(amountColumn(y), 1);
    // The row after the last line takes the spare height, which keeps the lines packed at the top.
    grid->setRowStretch(row, 1);

    for (const auto &column : yearOrder)
        tabOrder_ += column;
    // With a year row and typed lines A and B, the chain runs year 1, A1, B1, year 2, A2, B2 and
    // so on, then the RMA cells from top to bottom.
    tabOrder_ += rmaOrder;
    for (int i = 1; i < tabOrder_.size(); ++i)
        QWidget::setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
}

// Creates one edit, sets its field declaration from its role, and enters it in the lookups by
// column and by widget. A column used twice would leave only the later cell reachable by name.
QLineEdit *Sheet::AddCell(const QString &objectName, const QString &column, Role role,
                          const QString &format, QWidget *parent)
{
    auto *e = new QLineEdit(parent ? parent : this);
    e->setObjectName(objectName);
    FieldDecl s;
    s.column = column;
    s.save = 0; // the screen's statements write the sheet
    if (role == Role::Text) {
        s.kind = kTextField;
    } else {
        s.kind = role == Role::Rma ? kPercentField : kMaskedField;
        s.format = format;
        s.selectAll = true;
        s.numericKeys = true;
        s.maxLength = kNumberLength;
        // Results share the masked kind with amounts; this flag is what sets them apart for the
        // field set.
        s.computed = role == Role::Result;
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Seven digits and a sign show whole ("-9,999,999"); the ratio cells are narrow of their
        // own.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-0,000,000")) + 10);
    }
    if (role == Role::Amount) { // the flag is read when the cell is entered
        s.onEnter = [this] {
            if (saveOnAmountEntry && save)
                save();
        };
        // Only amounts get these hooks: leaving a year label, an own label or an RMA percentage
        // starts no computation.
        s.onLeave = [this] { Recompute(); };
    }
    fields_->Add(e, s);
    // Keys are lower-cased here and in Cell, so "Curr_Assets_1" and "curr_assets_1" find the same
    // edit.
    byColumn_.insert(column.toLower(), e);
    cells_.insert(e, CellState{column, format, role});
    return e;
}

void Sheet::Show(const QSqlRecord &row)
{
    fields_->Show(row);
}

// Returns nullptr when no cell is bound to the column.
QLineEdit *Sheet::Cell(const QString &column) const
{
    return byColumn_.value(column.toLower());
}

QLabel *Sheet::CaptionOf(const QString &name) const
{
    return captions_.value(name);
}

QString Sheet::Value(const QString &column) const
{
    return fields_->Value(column);
}

double Sheet::Number(const QString &column) const
{
    return NumberFromText(Value(column));
}

// Stores the value without calling Recompute, so compute can write many results in one pass.
void Sheet::SetResult(const QString &column, double value)
{
    fields_->SetStored(column, ComputedNumberText(value));
}

void Sheet::SetTyped(const QString &column, const QString &text)
{
    // An unknown column is ignored before anything is written.
    QLineEdit *e = Cell(column);
    if (!e)
        return;
    fields_->SetText(column, text);
    // The text is stored first, so the computation already reads the new amount.
    if (cells_.value(e).role == Role::Amount)
        Recompute();
}

QList<SqlAssign> Sheet::Assigns(const QStringList &columns) const
{
    return fields_->Assigns(columns);
}

void Sheet::Recompute()
{
    // The middle test stops recursion: if compute calls SetTyped on an amount, the nested
    // Recompute returns here. CanSave is false for the same span.
    if (!ready_ || recomputing_ || !compute)
        return;
    recomputing_ = true;
    compute();
    recomputing_ = false;
}

} // namespace qv

/*
 * Lays a line of total fields under a grid and passes their values to and from a FieldSet bound to
 * the totals table. totals_ and edits_ run in parallel, so one index gives both a declaration and
 * its field. Values come in through Load or SetTotal and go out through Save. Layout is a separate
 * path: header, scroll bar and resize events all end in Place, which positions the whole row
 * again.
 */
#include "entry/totalsrow.h"
#include "rules/equitycalc.h"

#include "entry/gridview.h"
#include "rules/format.h"
#include "rules/values.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace qv {

// The grid is kept as a plain pointer that Place uses on every layout, so it must live as long as
// the row is laid out.
TotalsRow::TotalsRow(GridView *grid, const QList<TotalDecl> &totals, const QString &caption,
                     const QString &table, QWidget *parent)
    : QWidget(parent), grid_(grid), totals_(totals), fields_(new FieldSet(table, this))
{
    // "pic": a plain holder the Lender lock leaves alone (its fields are locked one by one).
    setObjectName(QStringLiteral("picTotals_") + grid->objectName());
    if (!caption.isEmpty()) {
        caption_ = new QLabel(caption, this);
        caption_->setObjectName(QStringLiteral("lblTotal_") + grid->objectName());
        QFont f = caption_->font();
        f.setBold(true);
        caption_->setFont(f);
    }
    for (const TotalDecl &t : totals_) {
        auto *e = new QLineEdit(this);
        e->setObjectName(t.objectName);
        e->setAccessibleName(caption.isEmpty() ? t.column
                                               : caption + QLatin1Char(' ') + t.gridColumn);
        fields_->Add(
            e, {.column = t.column, .kind = kMaskedField, .format = t.format, .computed = true});
        edits_.append(e);
    }
    // The height follows the first field, or is 24 when no totals are declared.
    setFixedHeight(edits_.isEmpty() ? 24 : edits_.first()->sizeHint().height() + 2);
    grid_->horizontalHeader()->installEventFilter(this);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, &TotalsRow::Place);
    connect(grid_->horizontalHeader(), &QHeaderView::geometriesChanged, this, &TotalsRow::Place);
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TotalsRow::Place);
}

QLineEdit *TotalsRow::Field(const QString &column) const
{
    return fields_->Field(column);
}

void TotalsRow::Load()
{
    fields_->Load();
}

// The column is matched without regard to case, and one that no total declares is ignored.
void TotalsRow::SetTotal(const QString &column, double value)
{
    for (const TotalDecl &t : totals_)
        if (t.column.compare(column, Qt::CaseInsensitive) == 0)
            if (fields_->Field(column)) // kept whole; the format rounds only what is shown
                fields_->SetStored(column, ComputedNumberText(value));
}

double TotalsRow::Total(const QString &column) const
{
    return NumberFromText(fields_->Text(column));
}

bool TotalsRow::Save() const
{
    return fields_->Save();
}

void TotalsRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Place();
}

// Installed on the grid's header only. The event is passed on to the base class, so the header
// still handles it.
bool TotalsRow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        Place();
    return QWidget::eventFilter(watched, event);
}

void TotalsRow::Place()
{
    // Field positions follow the grid's columns, in this widget's coordinates.
    QHeaderView *header = grid_->horizontalHeader();
    // Both origins are mapped into the same window, so the grid and this row need not share a
    // parent. With both starting at 10, a frame of 1 and a row header of 30, the offset is 41 - 10
    // = 31.
    const int offset =
        grid_
            ->mapTo(window(), QPoint(grid_->frameWidth() + (grid_->verticalHeader()->isVisible()
                                                                ? grid_->verticalHeader()->width()
                                                                : 0),
                                     0))
            .x() -
        mapTo(window(), QPoint(0, 0)).x();
    // Starts at the right edge so that any visible field to its left lowers it; with no field
    // showing, the caption ends up at that edge.
    int leftmost = width();
    for (int i = 0; i < totals_.size(); ++i) {
        const int column = grid_->Model()->ColumnIndex(totals_[i].gridColumn);
        QLineEdit *e = edits_[i];
        // A field without a visible column is hidden and does not count towards the caption's
        // place.
        if (column < 0 || header->isSectionHidden(column)) {
            e->hide();
            continue;
        }
        // The viewport position already includes scrolling, so x can be negative for a column
        // scrolled off to the left.
        const int x = offset + header->sectionViewportPosition(column);
        e->setGeometry(x, 0, header->sectionSize(column), height());
        e->show();
        leftmost = std::min(leftmost, x);
    }
    if (caption_) {
        // With the first field at 120 and a caption 50 wide, the caption starts at 62, leaving a
        // gap of 8. With the field at 40 the result would be -18, so it is held at 0.
        const int w = caption_->sizeHint().width();
        caption_->setGeometry(std::max(0, leftmost - w - 8), 0, w, height());
    }
}

} // namespace qv

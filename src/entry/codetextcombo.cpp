/*
 * Shows a combo's open list as two columns by giving its view a delegate that paints the item's
 * data and its text side by side. ShowCodeAndText stores the column order as a property on the
 * combo, measures the first column and installs the delegate. CodeAndTextColumns reads that
 * property back, and both it and the delegate order their cells through Columns, so what a caller
 * is told matches what the list paints.
 */
#include "entry/codetextcombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>

namespace qv {

namespace {

constexpr const char *kOrderProperty = "qvCodeTextOrder";

CodeTextOrder OrderOf(const QComboBox *combo)
{
    // A combo without the property yields an invalid variant, which toInt turns into 0, the value
    // of CodeThenText.
    return CodeTextOrder(combo->property(kOrderProperty).toInt());
}

QStringList Columns(const QString &code, const QString &text, CodeTextOrder order)
{
    return order == CodeTextOrder::CodeThenText ? QStringList{code, text} : QStringList{text, code};
}

// Paints a list row as two columns: the first as wide as the widest first cell of the list.
class CodeAndTextDelegate : public QStyledItemDelegate {
public:
    CodeAndTextDelegate(CodeTextOrder order, int firstWidth, QObject *parent)
        : QStyledItemDelegate(parent), order_(order), firstWidth_(firstWidth)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QStringList cells = Columns(index.data(Qt::UserRole).toString(), o.text, order_);
        // The text is taken out of the option once read, so the style draws just the background
        // and selection, and the two cells are painted over them.
        o.text.clear();
        const QWidget *w = option.widget;
        if (QStyle *style = w ? w->style() : nullptr)
            style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        painter->save();
        painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
        const QRect r = o.rect.adjusted(4, 0, -4, 0);
        painter->drawText(QRect(r.left(), r.top(), firstWidth_, r.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, cells[0]);
        painter->drawText(r.adjusted(firstWidth_ + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          cells[1]);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        const QFontMetrics fm(option.font);
        const QString code = index.data(Qt::UserRole).toString();
        const QString text = index.data(Qt::DisplayRole).toString();
        const QString second = Columns(code, text, order_)[1];
        // Must leave room for what paint uses: 4 pixels on each side and a gap of 8. With a first
        // column of 30 and a second text of 100 the hint is 154; the second cell then runs from 42
        // to 150, which is 108 pixels for 100.
        s.setWidth(firstWidth_ + 8 + fm.horizontalAdvance(second) + 16);
        return s;
    }

private:
    CodeTextOrder order_;
    int firstWidth_;
};

} // namespace

void ShowCodeAndText(QComboBox *combo, CodeTextOrder order)
{
    // Set before the measuring loop, because CodeAndTextColumns takes the order from this
    // property.
    combo->setProperty(kOrderProperty, int(order));
    // The first column is as wide as its widest cell.
    int widest = 0;
    const QFontMetrics fm(combo->font());
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(CodeAndTextColumns(combo, i)[0]));
    // Room for three digits at least, so a combo with no entries yet still gets a code column.
    if (order == CodeTextOrder::CodeThenText)
        widest = std::max(widest, fm.horizontalAdvance(QStringLiteral("000")));
    combo->setItemDelegate(new CodeAndTextDelegate(order, widest, combo));
    // Comes after the delegate is set, since sizeHintForColumn asks the delegate for the widths.
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0));
}

QStringList CodeAndTextColumns(const QComboBox *combo, int index)
{
    return Columns(combo->itemData(index).toString(), combo->itemText(index), OrderOf(combo));
}

} // namespace qv

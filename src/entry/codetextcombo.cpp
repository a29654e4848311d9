#include "entry/codetextcombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>

namespace qv {

namespace {

class CodeAndTextDelegate : public QStyledItemDelegate {
public:
    CodeAndTextDelegate(int codeWidth, QObject *parent) : QStyledItemDelegate(parent), codeWidth_(codeWidth) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QString text = o.text;
        o.text.clear();
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        painter->save();
        painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        QRect r = o.rect.adjusted(4, 0, -4, 0);
        painter->drawText(QRect(r.left(), r.top(), codeWidth_, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::UserRole).toString());
        painter->drawText(r.adjusted(codeWidth_ + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setWidth(s.width() + codeWidth_ + 16);
        return s;
    }

private:
    int codeWidth_;
};

} // namespace

void ShowCodeAndText(QComboBox *combo)
{
    int widest = 0;
    const QFontMetrics fm(combo->font());
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(combo->itemData(i).toString()));
    combo->setItemDelegate(new CodeAndTextDelegate(std::max(widest, fm.horizontalAdvance(QStringLiteral("000"))), combo));
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0));
}

} // namespace qv

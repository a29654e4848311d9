/*
 * Builds the common parts of a form screen out of plain Qt widgets and layouts. A screen starts
 * with ScreenColumn, adds frames to the returned column, fills them with FormGrid and AddRow, and
 * calls ChainTabOrder once the controls exist. The widgets get their owner through the parent
 * passed in; nothing is kept here between calls.
 */
#include "entry/formlayout.h"

#include "entry/choiceset.h"
#include "entry/gridview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

QLabel *ScreenTitle(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    QFont f = l->font();
    f.setBold(true);
    // One and a half times the inherited size: 10 points become 15.
    f.setPointSizeF(f.pointSizeF() * 1.5);
    l->setFont(f);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return l;
}

QVBoxLayout *ScreenColumn(QWidget *screen, const QString &title, int spacing)
{
    auto *outer = new QVBoxLayout(screen);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(spacing);
    outer->addWidget(ScreenTitle(QStringLiteral("lblTitle"), title, screen));
    return outer;
}

QGroupBox *Frame(const QString &objectName, const QString &title, QWidget *parent)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(objectName);
    // Only the frame's own title is bold (a style-sheet font is not passed on to the fields).
    g->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    return g;
}

void RegularTexts(QWidget *frame)
{
    // Reaches the widgets present at the time of the call, nested ones included, so it has to come
    // after the frame is filled.
    for (QWidget *w : frame->findChildren<QWidget *>()) {
        QFont f = w->font();
        f.setBold(false);
        w->setFont(f);
    }
}

QLabel *Caption(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void FormGrid(QGridLayout *grid)
{
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
}

void AddRow(QGridLayout *grid, int row, QLabel *caption, QWidget *field, int labelColumn,
            int fieldSpan)
{
    grid->addWidget(caption, row, labelColumn);
    // With the buddy set, a mnemonic in the caption moves the focus to the field.
    caption->setBuddy(field);
    grid->addWidget(field, row, labelColumn + 1, 1, fieldSpan);
}

QWidget *Narrow(QLineEdit *field, int characters)
{
    // Half the characters count as wide as a W, half as average: with W at 12 pixels and the
    // average at 6, 10 characters give 60 + 30 + 16 = 106. It is an upper limit, so the layout can
    // still shrink the field.
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('W')) * characters /
                               2 +
                           field->fontMetrics().averageCharWidth() * characters / 2 + 16);
    return field;
}

GridView *FramedGrid(QWidget *screen, QVBoxLayout *outer, const QString &frameName,
                     const QString &caption, GridDef def, int minimumHeight)
{
    auto *frame = Frame(frameName, caption, screen);
    auto *l = new QVBoxLayout(frame);
    l->setContentsMargins(8, 6, 8, 8);
    auto *model = new GridModel(std::move(def), screen);
    // Nothing can be connected to the new model yet, so a read error is held in its unheard_ list.
    model->Reload();
    auto *grid = new GridView(model, screen);
    grid->setMinimumHeight(minimumHeight);
    l->addWidget(grid);
    outer->addWidget(frame, 1);
    return grid;
}

void ChainTabOrder(const QList<QWidget *> &order)
{
    QList<QWidget *> stops;
    for (QWidget *w : order) {
        if (auto *set = qobject_cast<ChoiceSet *>(w)) {
            for (QRadioButton *b : set->findChildren<QRadioButton *>())
                if (b->isVisibleTo(set))
                    stops.append(b);
        } else if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            stops.append(w);
        }
    }
    for (int i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

} // namespace qv

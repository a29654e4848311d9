/*
 * Shows a set of radio buttons that stand for short codes and behaves as a single group for the
 * keyboard and for assistive technology. The constructor builds one button per choice, and a
 * button's id is its index in both lists, which ties clicks and selections back to codes. Every
 * change of selection, by user or program, moves the single Tab stop. When shown without an
 * accessible name, the set looks for a label nearby and takes its text.
 */
#include "entry/choiceset.h"
#include "entry/mnemonics.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

namespace qv {

namespace {

// A choice set is a group to assistive technology, so its name (the question) is read as the
// focus enters one of its answers.
QAccessibleInterface *ChoiceSetAccessible(const QString &className, QObject *object)
{
    // Qt offers the factory objects of other classes too; null leaves those to their usual
    // interface.
    if (className != QLatin1String("qv::ChoiceSet") || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Grouping);
}

} // namespace

ChoiceSet::ChoiceSet(const QString &objectName, const QList<Choice> &choices,
                     Qt::Orientation orientation, QWidget *parent)
    : QFrame(parent), choices_(choices), group_(new QButtonGroup(this))
{
    // A static initialiser runs once per process, so the factory is installed once however many
    // sets are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ChoiceSetAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);
    auto *layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                                                 : static_cast<QBoxLayout *>(new QVBoxLayout(this));
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(orientation == Qt::Horizontal ? 16 : 2);
    group_->setExclusive(true);
    for (int i = 0; i < choices_.size(); ++i) {
        auto *b = new QRadioButton(choices_[i].caption, this);
        QString name = choices_[i].caption;
        name.remove(QLatin1Char(' '));
        name.remove(QLatin1Char('/'));
        // The first five characters of the set's name are dropped: "ssoptLien" with the caption
        // "N/A" gives "optLienNA".
        b->setObjectName(QStringLiteral("opt") + objectName.mid(5) + name);
        group_->addButton(b, i);
        buttons_.append(b);
        // A hidden button stays out of the layout but keeps its place in the group and the lists,
        // so ids and indexes still agree.
        if (choices_[i].hidden)
            b->hide();
        else
            layout->addWidget(b);
    }
    layout->addStretch(1);
    // idClicked answers to clicks, not to setChecked, so SelectCode does not emit choiceClicked.
    connect(group_, &QButtonGroup::idClicked, this,
            [this](int id) { emit choiceClicked(choices_[id].code); });
    connect(group_, &QButtonGroup::idToggled, this, [this] { UpdateTabStop(); });
    UpdateTabStop();
}

// A selected hidden choice cannot take the focus, so the first offered button becomes the stop.
// With "Yes", "No" and a selected hidden "Blank", Tab stops on "Yes".
void ChoiceSet::UpdateTabStop()
{
    QRadioButton *stop = nullptr;
    for (int i = 0; i < buttons_.size() && !stop; ++i)
        if (!choices_[i].hidden && buttons_[i]->isChecked())
            stop = buttons_[i];
    for (int i = 0; i < buttons_.size() && !stop; ++i)
        if (!choices_[i].hidden)
            stop = buttons_[i];
    for (QRadioButton *b : std::as_const(buttons_))
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// An empty result can also mean a selected choice whose code is empty; HasSelection tells the two
// apart.
QString ChoiceSet::Code() const
{
    const int id = group_->checkedId();
    return id < 0 ? QString() : choices_[id].code;
}

bool ChoiceSet::HasSelection() const
{
    return group_->checkedId() >= 0;
}

// The first match wins. The default fallback equals an empty code, so an unknown code selects a
// "Blank" choice if there is one. When neither code is found, the selection stays as it was.
bool ChoiceSet::SelectCode(const QString &code, const QString &fallbackCode)
{
    for (int i = 0; i < choices_.size(); ++i)
        if (choices_[i].code == code) {
            buttons_[i]->setChecked(true);
            return true;
        }
    for (int i = 0; i < choices_.size(); ++i)
        if (choices_[i].code == fallbackCode) {
            buttons_[i]->setChecked(true);
            break;
        }
    return false;
}

// Tries three sources in turn: a buddy label anywhere in the window, a label to the left, then one
// above. If none fits, the name stays empty and the next show tries again.
void ChoiceSet::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    if (!accessibleName().isEmpty())
        return;
    const auto name = [this](const QLabel *label) {
        setAccessibleName(PlainCaption(label->text()).simplified());
    };
    for (const QLabel *label : window()->findChildren<QLabel *>()) {
        QWidget *buddy = label->buddy();
        if (buddy && (buddy == this || isAncestorOf(buddy))) {
            name(label);
            return;
        }
    }
    // Otherwise the caption that stands on its line, nearest to its left.
    const QLabel *nearest = nullptr;
    // Only direct children of the parent are compared, because their geometry shares the set's
    // coordinates.
    if (QWidget *parent = parentWidget())
        for (const QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            const QRect r = label->geometry();
            if (!label->isVisibleTo(parent) || label->text().trimmed().isEmpty() ||
                r.right() > geometry().left() || r.center().y() < geometry().top() ||
                r.center().y() > geometry().bottom())
                continue;
            // The right edge furthest to the right is nearest: of labels ending at 90 and 190, the
            // second wins.
            if (!nearest || r.right() > nearest->geometry().right())
                nearest = label;
        }
    // Or the question just above it (a long question on a line of its own).
    if (QWidget *parent = parentWidget(); !nearest && parent)
        for (const QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            const QRect r = label->geometry();
            if (!label->isVisibleTo(parent) || label->text().trimmed().isEmpty() ||
                r.bottom() > geometry().top() || r.right() < geometry().left())
                continue;
            // The lowest bottom edge wins; there is no limit on the distance.
            if (!nearest || r.bottom() > nearest->geometry().bottom())
                nearest = label;
        }
    if (nearest)
        name(nearest);
}

// Captions compare exactly and hidden choices are found too; null when there is no match.
QRadioButton *ChoiceSet::Button(const QString &caption) const
{
    for (int i = 0; i < choices_.size(); ++i)
        if (choices_[i].caption == caption)
            return buttons_[i];
    return nullptr;
}

} // namespace qv

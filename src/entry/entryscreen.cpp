#include "entry/entryscreen.h"
#include "store/message.h"
#include "entry/undoaction.h"

#include <QLayout>

#include "entry/fieldset.h"
#include "entry/gridview.h"
#include "entry/sheet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace qv {

EntryScreen::EntryScreen(const QString &objectName, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setWindowTitle(title); // the shell styles screens with a caption
    setAttribute(Qt::WA_DeleteOnClose, false);
}

EntryScreen::~EntryScreen()
{
    // The subclass is gone here: only what the declarations know can be written, and no hook of
    // a field set may call back into the subclass (the focused field is still left when the
    // widget hides).
    DetachHooks();
    if (unloaded_)
        return;
    unloaded_ = true;
    for (const auto &g : grids_)
        if (g)
            g->FinishEditing();
    EntryScreen::SaveScreen();
}

void EntryScreen::SaveScreen()
{
    for (const auto &fs : fieldSets_)
        if (fs && !fs->Save())
            return;
}

void EntryScreen::SetActive(bool active)
{
    if (active == active_ || unloaded_)
        return;
    active_ = active;
    if (active) {
        if (!activatedOnce_) {
            activatedOnce_ = true;
            OnFirstActivation();
        }
        OnActivation();
    } else {
        for (const auto &g : grids_)
            if (g)
                g->FinishEditing();
        OnDeactivation();
    }
}

void EntryScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The child window of the main window that holds the screen (inside its scroll frame).
    QMdiSubWindow *sub = nullptr;
    for (QWidget *p = parentWidget(); p && !sub && !p->isWindow(); p = p->parentWidget())
        sub = qobject_cast<QMdiSubWindow *>(p);
    if (sub) {
        if (!watchingSubWindow_) {
            watchingSubWindow_ = true;
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this, sub](Qt::WindowStates, Qt::WindowStates now) {
                        // A message box or another program taking the focus is no deactivation:
                        // only another child window of the main window becoming current is.
                        if (now.testFlag(Qt::WindowActive))
                            SetActive(true);
                        else if (!sub->mdiArea() || sub->mdiArea()->currentSubWindow() != sub)
                            SetActive(false);
                    });
        }
        if (sub->isActiveWindow() || sub->windowState().testFlag(Qt::WindowActive))
            SetActive(true);
    } else if (isWindow() || !parentWidget()) {
        if (isActiveWindow())
            SetActive(true);
    } else {
        SetActive(true); // inside another widget: shown is active
    }
}

void EntryScreen::changeEvent(QEvent *event)
{
    // A screen shown as its own window is activated with it; it is deactivated only by the
    // program (SetActive), not by a message box in front of it.
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        SetActive(true);
    QWidget::changeEvent(event);
}

void EntryScreen::RegisterGrid(GridView *grid)
{
    grids_.append(grid);
}

void EntryScreen::RegisterFields(FieldSet *fields)
{
    fieldSets_.append(fields);
}

bool EntryScreen::SettleRefusedFields()
{
    // A text still being typed that its field would refuse is refused now, with its message,
    // and the user stays in the field.
    if (auto *focused = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        focused && isAncestorOf(focused) && focused->property("qvEntered").toBool())
        for (const auto &fs : fieldSets_)
            if (fs && fs->FieldSpecOf(focused) && fs->WouldRefuse(focused)) {
                fs->LeaveField(focused);
                return false;
            }
    for (const auto &fs : fieldSets_) {
        if (!fs)
            continue;
        for (QLineEdit *field : fs->RefusedFields()) {
            const QString caption = CaptionOf(field);
            const MsgAnswer answer = ShowMessage(
                QStringLiteral("\"%1\" in %2 was not stored.\n\nGo back to the field to correct "
                               "it?\n(No keeps the value stored before.)")
                    .arg(field->text(), caption.isEmpty() ? QStringLiteral("a field")
                                                          : QStringLiteral("\"%1\"").arg(caption)),
                QStringLiteral("Value Not Stored"), MsgIcon::Question, MsgButtons::YesNo);
            if (answer == MsgAnswer::Yes) {
                field->setFocus(Qt::OtherFocusReason);
                return false;
            }
            fs->KeepLastGoodValue(field);
        }
    }
    return true;
}

void EntryScreen::SaveAll()
{
    if (saving_)
        return;
    saving_ = true;
    for (const auto &g : grids_)
        if (g)
            g->FinishEditing();
    // The field with the focus is still being typed in (the window only hides or loses the
    // focus for a moment): what is typed so far is taken, and the field stays as the user has it.
    if (auto *focused = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        focused && isAncestorOf(focused) && focused->property("qvEntered").toBool())
        for (const auto &fs : fieldSets_)
            if (fs && fs->FieldSpecOf(focused))
                fs->TakeTyping(focused);
    SaveScreen();
    saving_ = false;
}

void EntryScreen::Unload()
{
    if (unloaded_)
        return;
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    unloaded_ = true;
    SaveAll();
    OnUnload();
    DetachHooks();
}

void EntryScreen::DetachHooks()
{
    QList<FieldSet *> sets = findChildren<FieldSet *>();
    for (const auto &fs : fieldSets_)
        if (fs && !sets.contains(fs.data()))
            sets.append(fs.data());
    for (FieldSet *fs : sets) {
        fs->beforeEnter = nullptr;
        fs->beforeLeave = nullptr;
        fs->checkLeft = nullptr;
        fs->afterLeave = [](QLineEdit *) {};
        fs->save = nullptr;
    }
    for (Sheet *sheet : findChildren<Sheet *>()) {
        sheet->compute = nullptr;
        sheet->save = nullptr;
    }
}

void EntryScreen::hideEvent(QHideEvent *event)
{
    if (!unloaded_ && !beingOpened_)
        SaveAll();
    QWidget::hideEvent(event);
}

void EntryScreen::closeEvent(QCloseEvent *event)
{
    Unload();
    QWidget::closeEvent(event);
}

QLabel *SectionLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace qv

namespace qv {

void EntryScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QLayout *l = layout();
    if (!l)
        return;
    if (!layoutMargins_)
        layoutMargins_ = l->contentsMargins();
    const int side = std::max(0, (width() - kReadableFormWidth) / 2);
    const QMargins centred(layoutMargins_->left() + side, layoutMargins_->top(),
                           layoutMargins_->right() + side, layoutMargins_->bottom());
    if (l->contentsMargins() != centred)
        l->setContentsMargins(centred);
}

} // namespace qv

#include "entry/entryscreen.h"

#include "entry/fieldset.h"
#include "entry/gridview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace qv {

EntryScreen::EntryScreen(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_DeleteOnClose, false); }

void EntryScreen::RegisterGrid(GridView *grid) { grids_.append(grid); }

void EntryScreen::RegisterFields(FieldSet *fields) { fieldSets_.append(fields); }

void EntryScreen::SaveAll()
{
    if (saving_)
        return;
    saving_ = true;
    for (const auto &g : grids_)
        if (g)
            g->FinishEditing();
    // The field with the focus has not been left yet: its own leave rules (upper case, masks)
    // run before the save.
    if (auto *focused = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        focused && isAncestorOf(focused) && focused->property("qvEntered").toBool())
        for (const auto &fs : fieldSets_)
            if (fs && fs->FieldSpecOf(focused)) {
                auto after = fs->afterLeave;
                fs->afterLeave = nullptr;
                fs->LeaveField(focused);
                fs->afterLeave = after;
            }
    SaveScreen();
    saving_ = false;
}

void EntryScreen::Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    SaveAll();
    OnUnload();
}

void EntryScreen::hideEvent(QHideEvent *event)
{
    if (!unloaded_)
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

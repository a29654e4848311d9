/*
 * Keeps two process-wide callbacks, one that opens a chooser by its section index and one that
 * receives the Open Existing tool tip, so that screens can use both without knowing who provides
 * them.
 */
#include "screens/applicant/applicantscreens.h"

#include "app/screenregistry.h"

#include <QDialog>
#include <memory>

namespace qv {

namespace {
std::function<void(const QString &)> &Hook()
{
    // Built on first use, so a hook can be set at any point of start-up.
    static std::function<void(const QString &)> hook;
    return hook;
}
std::function<void(int)> &ChooserHook()
{
    static std::function<void(int)> hook;
    return hook;
}
} // namespace

void SetShowChooserHook(std::function<void(int)> hook) { ChooserHook() = std::move(hook); }

void ShowChooser(int sectionIndex, QWidget *parent)
{
    // An installed hook replaces the built-in way entirely. Without one the screen is created
    // here, run modally if it is a dialog, and destroyed on return.
    if (ChooserHook()) {
        ChooserHook()(sectionIndex);
        return;
    }
    std::unique_ptr<QWidget> list(CreateScreen(sectionIndex, parent));
    if (auto *dialog = qobject_cast<QDialog *>(list.get()))
        dialog->exec();
}

void SetOpenExistingToolTipHook(std::function<void(const QString &)> hook) { Hook() = std::move(hook); }

void SetOpenExistingToolTip(const QString &text)
{
    if (Hook())
        Hook()(text);
}

} // namespace qv

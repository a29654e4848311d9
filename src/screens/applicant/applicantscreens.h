#pragma once
// The applicant screens of this folder as the shell sees them: their register functions (called
// from RegisterAllScreens), the "OPEN_EXISTING" command of the Borrower and Lender screens, and the
// hook through which the screens set that toolbar button's tooltip.
#include <QString>
#include <functional>

class QWidget;

namespace qv {

void RegisterBorrowerScreens(); // section 5 (frmBorrower) and 32 (frmChooseBorrower)
void RegisterLenderScreens();   // section 0 (frmLender) and 33 (frmChooseLender)
void RegisterProjectScreen();   // section 7 (frmProject)

// "OPEN_EXISTING" (the Borrower and Lender screens run these from their slot openExisting(), which
// the shell's command router calls): with an empty saved list the "No Other … Information Exist in This System"
// message and false; otherwise showChooser(32 or 33) is called (the dispatcher shows the chooser
// modally) and true returned.
bool ChooseExistingBorrower(const std::function<void(int sectionIndex)> &showChooser);
bool ChooseExistingLender(const std::function<void(int sectionIndex)> &showChooser);

// How a choose list (32, 33) is shown. The shell installs its dispatcher (ShowScreen); without
// one the list is created from the registry and shown modally.
void SetShowChooserHook(std::function<void(int sectionIndex)> hook);
void ShowChooser(int sectionIndex, QWidget *parent);

// The shell installs this to set the tooltip of the toolbar button "OPEN_EXISTING".
void SetOpenExistingToolTipHook(std::function<void(const QString &)> hook);
void SetOpenExistingToolTip(const QString &text);

} // namespace qv

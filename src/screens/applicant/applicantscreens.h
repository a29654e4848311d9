#pragma once
// The applicant screens of this folder as the shell sees them: their register functions (called
// from RegisterAllScreens) and the "OPEN_EXISTING" command of the Borrower and Lender screens.
// They reach the shell through entry/shellaccess.h.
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

} // namespace qv

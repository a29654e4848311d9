#pragma once
#include "screens/applicant/savedlistchooser.h"
// "Borrower Information": the project's one borrower row, and the saved-borrower list.
#include "entry/entryscreen.h"

#include <QPointer>
#include <functional>

class QLineEdit;

namespace qv {

class ChoiceSet;
class FieldSet;
class GridView;

class frmBorrower : public EntryScreen {
    Q_OBJECT
public:
    explicit frmBorrower(QWidget *parent = nullptr);
    ~frmBorrower() override { Unload(); }

    // The Borrower screen that is open, if any (the chooser hands its choice to it).
    static frmBorrower *Active();

    void LoadBorrowerScreen();
    void SaveBorrowerScreen();
    void SaveScreen() override { SaveBorrowerScreen(); }
    // Copies the saved borrower ChosenBorrowerKey into the project after asking.
    void LoadNewBorrower();

    FieldSet *Fields() const { return fields_; }
    ChoiceSet *IdType() const { return idType_; }
    ChoiceSet *MaritalStatus() const { return marital_; }
    ChoiceSet *Veteran() const { return veteran_; }
    ChoiceSet *Bankrupt() const { return bankrupt_; }

public slots:
    // "OPEN_EXISTING" while this screen is active: the saved list's chooser.
    void openExisting();

protected:
    void OnUnload() override;

private:
    void BuildForm();
    QWidget *BorrowerFrame();
    QWidget *ContactFrame();
    QWidget *QuestionsFrame();
    void EnterIdField(QLineEdit *edit);
    void LeaveIdField(QLineEdit *edit);

    FieldSet *fields_ = nullptr;
    ChoiceSet *idType_ = nullptr;
    ChoiceSet *marital_ = nullptr;
    ChoiceSet *veteran_ = nullptr;
    ChoiceSet *bankrupt_ = nullptr;
    static QPointer<frmBorrower> active_;
};

// Loads the saved borrower chosen in the chooser into the project, asking first; refreshes the
// open Borrower screen. Used when no Borrower screen is open too.
void LoadNewBorrower();

class frmChooseBorrower : public SavedListChooser {
    Q_OBJECT
public:
    explicit frmChooseBorrower(QWidget *parent = nullptr);
    void SelectThisBorrower() { SelectCurrent(); }
};

// "OPEN_EXISTING" (the screen runs it from its slot openExisting(), which the shell's command
// router calls): with an empty saved list the "No Other … Information Exist in This System"
// message and false; otherwise showChooser(32) is called (the dispatcher shows the chooser
// modally) and true returned.
bool ChooseExistingBorrower(const std::function<void(int sectionIndex)> &showChooser);

} // namespace qv

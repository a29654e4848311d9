#pragma once
#include "screens/applicant/savedlistchooser.h"
// "Lender Information": the project's lender row, its previous guaranteed loans and related
// persons, and the saved-lender list.
#include "entry/entryscreen.h"

#include <QPointer>
#include <functional>

class QComboBox;
class QLineEdit;

namespace qv {

class ChoiceSet;
class FieldSet;
class GridView;

class frmLender : public EntryScreen {
    Q_OBJECT
public:
    explicit frmLender(QWidget *parent = nullptr);
    ~frmLender() override { Unload(); }
    static frmLender *Active();

    void LoadLenderScreen();
    void SaveLenderScreen();
    void SaveScreen() override { SaveLenderScreen(); }
    // Writes the lender type's code number for the combo's text.
    void SaveLenderType();

    FieldSet *Fields() const { return fields_; }
    ChoiceSet *Status() const { return status_; }
    QComboBox *LenderType() const { return lenderType_; }
    GridView *PrevLoans() const { return prevLoans_; }
    GridView *Relations() const { return relations_; }

public slots:
    // "OPEN_EXISTING" while this screen is active: the saved list's chooser.
    void openExisting();

protected:
    void OnUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildForm();
    QWidget *LenderFrame();

    FieldSet *fields_ = nullptr;
    ChoiceSet *status_ = nullptr;
    QComboBox *lenderType_ = nullptr;
    GridView *prevLoans_ = nullptr;
    GridView *relations_ = nullptr;
    static QPointer<frmLender> active_;
};

// Loads the saved lender chosen in the chooser into the project, asking first.
void LoadNewLender();

class frmChooseLender : public SavedListChooser {
    Q_OBJECT
public:
    explicit frmChooseLender(QWidget *parent = nullptr);
    void SelectThisLender() { SelectCurrent(); }
};

// "OPEN_EXISTING" (the screen runs it from its slot openExisting(), which the shell's command
// router calls): with an empty saved list the "No Other … Information Exist in This System"
// message and false; otherwise showChooser(33) is called (the dispatcher shows the chooser
// modally) and true returned.
bool ChooseExistingLender(const std::function<void(int sectionIndex)> &showChooser);

} // namespace qv

/*
 * Declares an entry screen made of a field set, two choice sets, a combo box, check boxes looked
 * up by column name, and one grid. SaveScreen, the save hook of the base class, forwards to
 * SaveProjectInfoScreen, so both names run the same save. The accessors hand out the screen's own
 * pointers, which start out null.
 */
#pragma once
// "Project Information": the general facts of the loan request (the Project row) and the proposed
// life insurance on key employees (Proj_Mgmt rows marked "LIFE").
#include "entry/entryscreen.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qv {

class ChoiceSet;
class FieldSet;
class GridView;

class frmProject : public EntryScreen {
    Q_OBJECT
public:
    explicit frmProject(QWidget *parent = nullptr);
    // Called here because, once the base destructor runs, virtual calls no longer reach overrides
    // of this class such as SaveScreen.
    ~frmProject() override { Unload(); }

    void LoadProjectScreen();
    void SaveProjectInfoScreen();
    void SaveScreen() override { SaveProjectInfoScreen(); }

    FieldSet *Fields() const { return fields_; }
    ChoiceSet *Franchise() const { return franchise_; }
    ChoiceSet *Employees() const { return employees_; }
    QComboBox *BusinessType() const { return busType_; }
    // A column without a check box gives nullptr and adds no map entry.
    QCheckBox *Check(const QString &column) const { return checks_.value(column); }
    GridView *Employee() const { return employee_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildForm();
    QWidget *GeneralFrame();
    QWidget *EmploymentFrame();
    QWidget *KindFrame();
    QWidget *LocationFrame();
    void UpdateDescriptionEnabled(bool enabled);
    void UpdateOtherEnabled();
    void WarnAboutPopulation(QLineEdit *edit);

    FieldSet *fields_ = nullptr;
    ChoiceSet *franchise_ = nullptr;
    ChoiceSet *employees_ = nullptr;
    QComboBox *busType_ = nullptr;
    QLabel *lblDescription_ = nullptr;
    QMap<QString, QCheckBox *> checks_;
    GridView *employee_ = nullptr;
};

} // namespace qv

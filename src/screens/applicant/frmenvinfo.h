#pragma once
// Environmental Information: the checklist of land uses and environmental resources (one row per
// entry of code list 4, created the first time the screen opens with an empty ENV_INFO), the
// answer of each row kept in its three flags, the date the description went to the State
// Historic Preservation Officer (written into every row), and the "Please Read" reminder shown
// whenever the screen closes.
#include "entry/entryscreen.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qv {

class FieldSet;
class GridView;

// The reminder about the items that usually delay the environmental review.
class frmEnvCau : public QDialog {
    Q_OBJECT
public:
    explicit frmEnvCau(QWidget *parent = nullptr);
    // The three texts, top to bottom.
    QStringList Texts() const;

private:
    QList<QLabel *> texts_;
};

class frmEnvInfo : public EntryScreen {
    Q_OBJECT
public:
    explicit frmEnvInfo(QWidget *parent = nullptr);
    ~frmEnvInfo() override { Unload(); }

    GridView *Checklist() const { return grid_; }
    QLineEdit *ShpoDate() const { return shpo_; }

    // Adds one "No" row per entry of code list 4 when ENV_INFO is empty. Returns an error text.
    static QString CreateChecklist();

protected:
    void OnDeactivation() override;
    void OnUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowShpoFor(int row);

    FieldSet *fields_ = nullptr;
    GridView *grid_ = nullptr;
    QLineEdit *shpo_ = nullptr;
    QLabel *shpoCaption_ = nullptr;
    QCheckBox *verified_ = nullptr;
};

} // namespace qv

#pragma once
// "AGCY Conditions": the conditions of the conditional commitment and the days allowed to meet
// them. The officer's boiler plate (AGCY_GLOBAL) is copied into a project on its first visit by an
// agency user and can be replaced by the current text; a modal window shows the sample conditions.
#include "entry/entryscreen.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qv {

class FieldSet;
class MemoEdit;

class frmConditions : public EntryScreen {
    Q_OBJECT
public:
    explicit frmConditions(QWidget *parent = nullptr);
    ~frmConditions() override { Unload(); }
    // "Save as Your Default".
    void SaveAsDefault();
    // "Copy From List of Conditions".
    void ShowSampleConditions();
    // Puts a condition chosen in the sample window on a line of its own at the caret of the
    // conditions box, or at its end while the box has not had the focus (no caret of the user's).
    void InsertCondition(const QString &text);
    // Statement 1 the conditions, statement 2 the days. Conditions never given (a Lender's visit)
    // stay unset while the area is empty, so the boiler plate still comes on the first agency
    // visit.
    void SaveScreen() override;

protected:
    void OnDeactivation() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FieldSet *fields_ = nullptr;
    QLabel *notice_ = nullptr;
    MemoEdit *conditions_ = nullptr;
    bool caretPlaced_ = false;
};

// "Sample Conditions for Conditional Commitment": the office's sample list, read-only, with a
// keyboard caret and selection; "Insert" hands the chosen condition to the conditions box.
class frmSampleConditions : public QDialog {
    Q_OBJECT
public:
    explicit frmSampleConditions(QWidget *parent = nullptr);
    // The selected text, or without a selection the condition (the line) the caret stands in.
    QString ChosenCondition() const;

signals:
    void insertRequested(const QString &text);

private:
    QPlainTextEdit *list_ = nullptr;
};

} // namespace qv

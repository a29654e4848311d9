#pragma once
// "Loan Closing Report & Civil Rights Information": the coded closing facts, the office, and the
// civil rights impact analysis of the AGCY_PROJ_SUMMARY row.
#include "entry/entryscreen.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;

namespace qv {

class ChoiceSet;
class FieldSet;
class MemoEdit;

class frmAGCYCivilRights : public EntryScreen {
    Q_OBJECT
public:
    explicit frmAGCYCivilRights(QWidget *parent = nullptr);
    ~frmAGCYCivilRights() override { Unload(); }

    FieldSet *Fields() const { return fields_; }
    ChoiceSet *Conclusion() const { return conclusion_; }
    QComboBox *Combo(const QString &column) const;
    void SaveScreen() override;

    // The conclusion's codes: "Y" a major impact, "N" no major impact.
    static QString ConclusionCode(const QString &stored);

protected:
    void OnActivation() override;
    // The boxes an answer enables follow the answer put back.
    void OnReloaded(const QStringList &) override { OnActivation(); }

private:
    // The narrative fields follow the answer; the recommendations field too when choosing,
    // always enabled on activation.
    void EnableForAnswer(bool choosing);
    bool Locked() const;
    QWidget *ClosingFrame();
    QWidget *AnalysisFrame(MemoEdit *policy);

    FieldSet *fields_ = nullptr;
    ChoiceSet *conclusion_ = nullptr;
    QLineEdit *office_ = nullptr;
    MemoEdit *noMajor_ = nullptr;
    MemoEdit *majorA_ = nullptr;
    MemoEdit *majorB_ = nullptr;
    QLabel *lblNoMajor_ = nullptr;
    QLabel *lblMajorA_ = nullptr;
    QLabel *lblMajorB_ = nullptr;
};

} // namespace qv

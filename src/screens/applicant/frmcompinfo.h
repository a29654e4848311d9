#pragma once
// Other Company Information: the competition and location answers of the non-relocation and
// market capacity form (the Project row): two competition answers, which of three situations the
// project is (A, B or C), and the details that situation calls for. The four long answers may
// overflow into attachment pages of form 2.
#include "entry/entryscreen.h"

#include <QList>

class QLabel;
class QLineEdit;

namespace qv {

class ChoiceSet;
class FieldSet;
class MemoEdit;

class frmCompInfo : public EntryScreen {
    Q_OBJECT
public:
    explicit frmCompInfo(QWidget *parent = nullptr);
    ~frmCompInfo() override { Unload(); }

    // Boxes 0-3 are the long answers, in the order of their columns (COMP_WITHDRAW_DESC_10B,
    // COMP_NEW_ENTRY_DESC_10C, COMP_OPERATION_DESC_11B, COMP_LOCATION_DESC_11B).
    MemoEdit *Answer(int index) const { return answers_.value(index); }
    QLineEdit *Pages() const { return pages_; }
    ChoiceSet *Related() const { return related_; }

protected:
    void OnActivation() override;
    // The boxes an answer enables follow the answer put back.
    void OnReloaded(const QStringList &) override { OnActivation(); }

private:
    void SaveCompInfoScreen();
    QWidget *CompetitionFrame();
    QWidget *RelatedFrame();
    // Enables the boxes the option calls for; choosing (not activating) also empties the boxes
    // the option closes.
    void ApplyOption(const QString &code, bool chosen);

    FieldSet *fields_ = nullptr;
    QList<MemoEdit *> answers_;
    QLineEdit *pages_ = nullptr;
    ChoiceSet *related_ = nullptr;
    QList<QLabel *> expansionLabels_; // the labels of boxes 2 and 3
    QList<QLabel *> pagesLabels_;     // the two labels of box 4
};

} // namespace qv

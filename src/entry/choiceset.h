#pragma once
// A choice set ("ssopt…"): radio buttons in one group, each with a caption and the short code the
// column stores. Hidden choices ("Blank" with an empty code, a hidden "N/A") are never offered but
// can be selected by the program, so a stored code outside the offered ones is kept or cleared as
// the screen says. For the keyboard and a screen reader the set is one group named by its question:
// Tab enters it on the selected answer (or the first offered one when none is shown selected) and
// leaves it from there; the arrow keys move between the answers.
#include <QFrame>
#include <QList>
#include <QString>

class QButtonGroup;
class QRadioButton;

namespace qv {

struct Choice {
    QString caption;
    QString code;
    bool hidden = false;
};

class ChoiceSet : public QFrame {
    Q_OBJECT
public:
    // Buttons are laid out side by side (horizontal) or one under the other.
    ChoiceSet(const QString &objectName, const QList<Choice> &choices, Qt::Orientation orientation,
              QWidget *parent = nullptr);

    // The code of the selected choice; empty when none is selected.
    QString Code() const;
    bool HasSelection() const;
    // Selects the choice whose code equals the given one (codes compare exactly); when none does,
    // the choice with code fallbackCode is selected. Returns true when the code itself was found.
    bool SelectCode(const QString &code, const QString &fallbackCode = QString());
    QRadioButton *Button(const QString &caption) const;

signals:
    // The user clicked a choice.
    void choiceClicked(const QString &code);

protected:
    // Shown for the first time: a set without a name of its own takes the question it answers
    // (the caption whose buddy is the set or one of its buttons), so a screen reader reads it.
    void showEvent(QShowEvent *event) override;

private:
    // The one button of the set that Tab stops on.
    void UpdateTabStop();

    QList<Choice> choices_;
    QList<QRadioButton *> buttons_;
    QButtonGroup *group_ = nullptr;
};

} // namespace qv

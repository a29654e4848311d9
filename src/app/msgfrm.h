#pragma once
// MsgFrm, the program's own message window, and the responders that show every message of the
// program on screen: standard message boxes, MsgFrm questions and MsgFrm notices.
#include "rules/message.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace qv {

class MsgFrm : public QDialog {
    Q_OBJECT
public:
    explicit MsgFrm(QWidget *parent = nullptr);
    // Sets the texts and which of "&Yes", "&OK", "&No" are visible (none for a notice).
    void Prepare(const Message &message);
    // The answer of the last button pressed (Yes = 6, No = 7, OK = 1).
    MsgAnswer Answer() const { return answer_; }

protected:
    // A plain "Y", "O" or "N" presses the visible button of that letter, as Alt with it does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Press(MsgAnswer answer);
    void setFrameStyle();
    QLabel *lblMessage_;
    QLabel *lblSecond_;
    QPushButton *cmdYes_;
    QPushButton *cmdOK_;
    QPushButton *cmdNo_;
    MsgAnswer answer_ = MsgAnswer::Ok;
};

// Installs the on-screen responders for messages and notices (the program's start).
void InstallScreenMessageResponders();

} // namespace qv

// Keys typed ahead of a message: a field left with Tab raises a message while the user is already
// typing into the next field. The keys pressed before the message showed (or within a moment
// after) are not its answer: they reach the next field, in order, and the message waits for a key
// or click made after it was seen.
#include "app/msgfrm.h"
#include "app/typeahead.h"
#include "rules/message.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace qv;

class TstTypeAhead : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallScreenMessageResponders(); }
    void keysTypedAfterTabReachTheNextField_data();
    void keysTypedAfterTabReachTheNextField();
};

void TstTypeAhead::keysTypedAfterTabReachTheNextField_data()
{
    QTest::addColumn<bool>("msgFrm"); // the program's own message window, or a message box
    QTest::newRow("message box") << false;
    QTest::newRow("message window") << true;
}

void TstTypeAhead::keysTypedAfterTabReachTheNextField()
{
    QFETCH(bool, msgFrm);
    QWidget form;
    auto *population = new QLineEdit(&form);
    auto *name = new QLineEdit(&form);
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(population);
    layout->addWidget(name);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    population->setFocus();
    QTRY_VERIFY(population->hasFocus());

    bool shownWhileTyped = false;
    bool answeredByHand = false;
    // The warning of a field left, as the screens raise it from the focus change.
    class LeaveWarning : public QObject {
    public:
        bool msgFrm = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::FocusOut)
                return false;
            Message m;
            m.text = QStringLiteral("WARNING: Population of area cannot exceed 50,000");
            m.title = QStringLiteral("Input Error");
            m.window = msgFrm ? MsgWindow::MsgFrm : MsgWindow::Box;
            ShowMessage(m);
            return false;
        }
    } warning;
    warning.msgFrm = msgFrm;
    population->installEventFilter(&warning);

    // "Luis " typed at once after the Tab: it lands on the message while it opens.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
        QVERIFY(target);
        QTest::keyClicks(target, QStringLiteral("Luis "));
        QTest::keyClick(target, Qt::Key_Return);
        shownWhileTyped = QApplication::activeModalWidget() != nullptr;
    });
    // After the guard time the user reads it and answers.
    QTimer::singleShot(TypeAheadGuard::kGuardMs + 300, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        answeredByHand = true;
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : modal, Qt::Key_Return);
    });
    QTest::keyClick(population, Qt::Key_Tab);
    QTRY_VERIFY(answeredByHand);
    QTRY_COMPARE(name->text(), QStringLiteral("Luis "));
    QVERIFY(shownWhileTyped); // the space and the Return did not close it
    QVERIFY(!QApplication::activeModalWidget());
    population->removeEventFilter(&warning);
}

QTEST_MAIN(TstTypeAhead)
#include "tst_typeahead.moc"

// The pieces that make the program usable by keyboard alone and with a screen reader: a choice
// set is one Tab stop entered on its chosen answer and a named group; entry assist answers to F4
// and to its context menu; Alt keys are given in Tab order without clashes; the high-contrast
// focus colours; the message window's plain letters; the help window's closing keys; the options'
// names, F1 and the high-contrast choice.
#include "app/frmmdi.h"
#include "app/frmoptions.h"
#include "app/helpwindow.h"
#include "app/msgfrm.h"
#include "app/navigate.h"
#include "entry/appstate.h"
#include "entry/choiceset.h"
#include "entry/entryassist.h"
#include "entry/fields.h"
#include "entry/focuskeys.h"
#include "entry/mnemonics.h"
#include "entry/textfilter.h"
#include "shelltest.h"
#include "db/settings.h"
#include "support/testsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace qv;

namespace {

// The name a screen reader gives a control. A list that cannot be typed in is told by its
// caption's label relation (its own name is its current item, as the desktop's toolkits do).
QString AccessibleName(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    if (a && qobject_cast<QComboBox *>(w))
        for (const auto &[label, relation] : a->relations(QAccessible::Label))
            return label->text(QAccessible::Name).trimmed();
    return a ? a->text(QAccessible::Name) : QString();
}

// The contrast ratio of two colours by their relative luminance (sRGB).
double Contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A question, a box before and after the choice set, shown as the active window.
struct ChoiceForm {
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    QLabel *question = new QLabel(QStringLiteral("&Marital Status"), &window);
    ChoiceSet *set = new ChoiceSet(QStringLiteral("ssoptMS"),
                                   {{QStringLiteral("Married"), QStringLiteral("M")},
                                    {QStringLiteral("Unmarried"), QStringLiteral("U")},
                                    {QStringLiteral("N/A"), QStringLiteral("X"), true}},
                                   Qt::Horizontal, &window);
    QLineEdit *after = new QLineEdit(&window);

    ChoiceForm()
    {
        question->setBuddy(set);
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(question),
                           static_cast<QWidget *>(set), static_cast<QWidget *>(after)})
            layout->addWidget(w);
    }
    bool Show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

// Runs action on the context menu once it is open, then closes it.
void WhenMenuOpen(const std::function<void(QMenu *)> &action)
{
    QTimer::singleShot(50, [action] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            WhenMenuOpen(action);
            return;
        }
        action(menu);
        menu->close();
    });
}

} // namespace

class TstKeyboardAccess : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallScreenFocusKeys(); }
    void init()
    {
        app_ = std::make_unique<qvtest::TempAppPath>();
        shelltest::ResetState(app_->Path());
    }
    void cleanup() { app_.reset(); }

    void choiceSetIsOneStopOnItsAnswer_data();
    void choiceSetIsOneStopOnItsAnswer();
    void choiceSetIsANamedGroup();
    void entryAssistByKeyboard();
    void mnemonicsInTabOrder();
    void highContrastFocus();
    void messageWindowTakesPlainLetters_data();
    void messageWindowTakesPlainLetters();
    void helpWindowClosesByKeyboard_data();
    void helpWindowClosesByKeyboard();
    void optionsNamedAndHelped();

private:
    std::unique_ptr<qvtest::TempAppPath> app_;
};

void TstKeyboardAccess::choiceSetIsOneStopOnItsAnswer_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("stop"); // the answer Tab lands on
    QTest::newRow("second answer chosen") << "U"
                                          << "Unmarried";
    QTest::newRow("first answer chosen") << "M"
                                         << "Married";
    QTest::newRow("hidden N/A chosen") << "X"
                                       << "Married";
    QTest::newRow("nothing chosen") << ""
                                    << "Married";
}

void TstKeyboardAccess::choiceSetIsOneStopOnItsAnswer()
{
    QFETCH(QString, stored);
    QFETCH(QString, stop);
    ChoiceForm form;
    form.set->SelectCode(stored);
    QVERIFY(form.Show());
    form.before->setFocus();
    QTest::keyClick(form.before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.set->Button(stop));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.after));
    QTest::keyClick(form.after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form.set->Button(stop));
    // Space chooses the answer, an arrow key the one beside it, and Tab comes back to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(form.set->Code(), QStringLiteral("U"));
    form.before->setFocus();
    QTest::keyClick(form.before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.set->Button(QStringLiteral("Unmarried")));
}

void TstKeyboardAccess::choiceSetIsANamedGroup()
{
    ChoiceForm form;
    QVERIFY(form.Show());
    QAccessibleInterface *group = QAccessible::queryAccessibleInterface(form.set);
    QVERIFY(group);
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Marital Status"));
    // The answers are the group's children, so the question is read as the focus enters one.
    QAccessibleInterface *answer =
        QAccessible::queryAccessibleInterface(form.set->Button(QStringLiteral("Married")));
    QVERIFY(answer && answer->parent());
    QCOMPARE(answer->parent()->object(), static_cast<QObject *>(form.set));
    QCOMPARE(answer->role(), QAccessible::RadioButton);
}

// F4 and the context menu's "Entry Assist" ask for it in a box that takes part, nothing else does.
void TstKeyboardAccess::entryAssistByKeyboard()
{
    QWidget window;
    auto *memo = new MemoEdit(&window);
    auto *line = new QLineEdit(&window);
    auto *plain = new MemoEdit(&window); // takes no part
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(memo);
    layout->addWidget(line);
    layout->addWidget(plain);
    int memoAsked = 0, lineAsked = 0;
    QObject::connect(memo, &MemoEdit::entryAssistAsked, [&memoAsked] { ++memoAsked; });
    OfferEntryAssist(line, [&lineAsked] { ++lineAsked; });
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_F4);
    QCOMPARE(memoAsked, 1);
    QVERIFY(memo->toPlainText().isEmpty());
    line->setFocus();
    QTest::keyClick(line, Qt::Key_F4);
    QCOMPARE(lineAsked, 1);
    QStringList offered;
    for (QWidget *box : {static_cast<QWidget *>(memo), static_cast<QWidget *>(line),
                         static_cast<QWidget *>(plain)}) {
        box->setFocus();
        WhenMenuOpen([&offered, box](QMenu *menu) {
            for (QAction *a : menu->actions())
                if (a->objectName() == QLatin1String("actEntryAssist")) {
                    offered.append(box->metaObject()->className());
                    QCOMPARE(a->shortcut(), QKeySequence(Qt::Key_F4));
                    a->trigger();
                }
        });
        QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
        QTest::qWait(20);
    }
    QCOMPARE(offered, (QStringList{QStringLiteral("qv::MemoEdit"), QStringLiteral("QLineEdit")}));
    QTRY_COMPARE(memoAsked, 2);
    QTRY_COMPARE(lineAsked, 2);
    // A box that takes no part keeps F4 to itself.
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_F4);
    QCOMPARE(memoAsked + lineAsked, 4);
}

void TstKeyboardAccess::mnemonicsInTabOrder()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    const auto field = [&](const QString &caption) {
        auto *label = new QLabel(caption, &window);
        auto *box = new QLineEdit(&window);
        label->setBuddy(box);
        layout->addWidget(label);
        layout->addWidget(box);
        return label;
    };
    QLabel *street = field(QStringLiteral("Street"));
    QLabel *name = field(QStringLiteral("Name"));
    QLabel *own = field(QStringLiteral("&Zip"));
    auto *calc = new QPushButton(QStringLiteral("Calculate"), &window);
    layout->addWidget(calc);
    QLabel *plain = new QLabel(QStringLiteral("Notes"), &window); // no buddy: no key
    layout->addWidget(plain);
    // The order of Tab, not of making: Name first.
    QWidget::setTabOrder(name->buddy(), street->buddy());
    QWidget::setTabOrder(street->buddy(), own->buddy());
    QWidget::setTabOrder(own->buddy(), calc);
    GiveMnemonics(&window, MenuBarMnemonics());
    // N belongs to the menu bar: Name takes its next letter, Street its S, Calculate its C.
    QCOMPARE(name->text(), QStringLiteral("N&ame"));
    QCOMPARE(street->text(), QStringLiteral("&Street"));
    QCOMPARE(own->text(), QStringLiteral("&Zip"));
    QCOMPARE(calc->text(), QStringLiteral("&Calculate"));
    QCOMPARE(plain->text(), QStringLiteral("Notes"));
}

void TstKeyboardAccess::highContrastFocus()
{
    QWidget window;
    auto *line = new QLineEdit(&window);
    auto *memo = new MemoEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(line);
    layout->addWidget(memo);
    // The default stays white on pure red, also in a multi-line box.
    QCOMPARE(FocusBackColor(), QColor(255, 0, 0));
    SetFocusColours(memo, true);
    QCOMPARE(memo->viewport()->palette().color(QPalette::Base), QColor(255, 0, 0));
    SetFocusColours(memo, false);

    App().highContrastFocus = true;
    QVERIFY(Contrast(FocusBackColor(), FocusTextColor()) >= 4.5);
    SetFocusColours(line, true);
    QCOMPARE(line->palette().color(QPalette::Base), FocusBackColor());
    QVERIFY(Contrast(line->palette().color(QPalette::Highlight),
                     line->palette().color(QPalette::HighlightedText)) >= 4.5);
    SetFocusColours(line, false);
    QVERIFY(line->palette().color(QPalette::Base) != FocusBackColor());
    // A multi-line box gets a frame; its text keeps its colours.
    const QColor base = memo->viewport()->palette().color(QPalette::Base);
    SetFocusColours(memo, true);
    QCOMPARE(memo->viewport()->palette().color(QPalette::Base), base);
    QVERIFY(memo->styleSheet().contains(QStringLiteral("border: 3px solid ") +
                                        FocusBackColor().name()));
    SetFocusColours(memo, false);
    QVERIFY(memo->styleSheet().trimmed().isEmpty());
}

void TstKeyboardAccess::messageWindowTakesPlainLetters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("answer");
    QTest::newRow("N") << int(Qt::Key_N) << 0 << int(MsgAnswer::No);
    QTest::newRow("Y") << int(Qt::Key_Y) << 0 << int(MsgAnswer::Yes);
    QTest::newRow("Alt+N") << int(Qt::Key_N) << int(Qt::AltModifier) << int(MsgAnswer::No);
}

void TstKeyboardAccess::messageWindowTakesPlainLetters()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, answer);
    Message m;
    m.text = PercentQuestionText();
    m.title = PercentQuestionTitle();
    m.buttons = MsgButtons::YesNo;
    MsgFrm frm;
    frm.Prepare(m);
    QCOMPARE(frm.windowTitle(), QStringLiteral("Percentage Larger Than 100%"));
    QCOMPARE(AccessibleName(&frm), frm.windowTitle());
    frm.show();
    QApplication::setActiveWindow(&frm);
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                : static_cast<QWidget *>(&frm),
                    Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!frm.isVisible());
    QCOMPARE(int(frm.Answer()), answer);
}

void TstKeyboardAccess::helpWindowClosesByKeyboard_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
}

void TstKeyboardAccess::helpWindowClosesByKeyboard()
{
    QFETCH(QKeySequence, key);
    QWidget owner;
    owner.show();
    HelpWindow::Open(HelpFilePath(QStringLiteral("index.html")), &owner);
    QPointer<HelpWindow> help = HelpWindow::Instance(&owner);
    QVERIFY(help && help->isVisible());
    QApplication::setActiveWindow(help);
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTest::keySequence(help, key);
    QTRY_VERIFY(!help || !help->isVisible());
}

void TstKeyboardAccess::optionsNamedAndHelped()
{
    qvtest::ScriptedMessages messages;
    Shell shell;
    shell.ShowMainWindow();
    FrmOptions options(shell, shell.MainWindow());
    const auto child = [&options](const char *name) {
        return options.findChild<QWidget *>(QLatin1String(name));
    };
    QCOMPARE(AccessibleName(child("txtDocsPath")), QStringLiteral("QV Parvane documents path"));
    QCOMPARE(AccessibleName(child("cboRecentFiles")), QStringLiteral("Recent Files List Size"));
    QCOMPARE(AccessibleName(child("cmdColor")), QStringLiteral("Screen Background Color"));
    QCOMPARE(AccessibleName(child("picColor")), QStringLiteral("Current Setting"));
    QAccessibleInterface *swatch = QAccessible::queryAccessibleInterface(child("picColor"));
    QVERIFY(swatch->text(QAccessible::Description).startsWith(QStringLiteral("Red ")));
    // F1 shows the options' page.
    options.show();
    QApplication::setActiveWindow(&options);
    QVERIFY(QTest::qWaitForWindowActive(&options));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    HelpWindow *help = HelpWindow::Instance(&options);
    QTRY_VERIFY(help->isVisible());
    QVERIFY(help->CurrentPage().endsWith(QStringLiteral("/help/options.html")));
    help->close();
    // The high-contrast choice is stored and takes effect at once.
    auto *highContrast = qobject_cast<QCheckBox *>(child("chkHighContrast"));
    QVERIFY(highContrast && !highContrast->isChecked());
    highContrast->setChecked(true);
    options.Confirm();
    QVERIFY(ReadSettingBool(setting::kHighContrastFocus));
    QVERIFY(App().highContrastFocus);
}

QTEST_MAIN(TstKeyboardAccess)
#include "tst_keyboardaccess.moc"

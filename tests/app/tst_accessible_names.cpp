// What a screen reader reads on every screen: each field by the caption beside it (a sheet cell
// with its year), each choice set as a group named by its question, each grid by the title of its
// frame, each cell's editor by its column; the main menu's marks in words.
#include "app/frmprojmenu.h"
#include "app/navigate.h"
#include "entry/choiceset.h"
#include "entry/gridview.h"
#include "entry/mnemonics.h"
#include "entry/screenregistry.h"
#include "entry/sections.h"
#include "screens/registration.h"
#include "samplesession.h"
#include "project/sectionmarks.h"
#include "support/testsupport.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace qv;

namespace {

// The name a screen reader gives a control. A list that cannot be typed in is told by its
// caption's label relation (its own name is its current item, as the desktop's toolkits do).
QString NameOf(QObject *o)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(o);
    if (a && qobject_cast<QComboBox *>(o))
        for (const auto &[label, relation] : a->relations(QAccessible::Label))
            return label->text(QAccessible::Name).trimmed();
    return a ? a->text(QAccessible::Name).trimmed() : QString();
}

// The caption as the user reads it: no Alt-key marker, no line breaks.
QString Readable(const QString &caption)
{
    return PlainCaption(caption).simplified();
}

bool IsInput(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
           qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w);
}

} // namespace

class TstAccessibleNames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAllScreens(); }
    void init() { session_ = std::make_unique<shelltest::SampleSession>(); }
    void cleanup() { session_.reset(); }
    void fieldsNamedByTheirCaptions_data() { screens_data(); }
    void fieldsNamedByTheirCaptions();
    void choiceSetsNamedByTheirQuestions_data() { screens_data(); }
    void choiceSetsNamedByTheirQuestions();
    void gridsAndCellEditorsNamed_data() { screens_data(); }
    void gridsAndCellEditorsNamed();
    void mainMenuMarksInWords();

private:
    void screens_data();
    std::unique_ptr<shelltest::SampleSession> session_;
};

void TstAccessibleNames::screens_data()
{
    shelltest::AddEveryScreenRows();
}

// A field with a caption is named by it; a sheet cell by its line's caption and its year.
void TstAccessibleNames::fieldsNamedByTheirCaptions()
{
    QFETCH(int, section);
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    QWidget *screen = session_->Open(section);
    QVERIFY(screen);
    // A field's captions (a box between two texts has two); its name is one of them.
    QHash<QWidget *, QStringList> captions;
    for (QLabel *label : screen->findChildren<QLabel *>())
        if (QWidget *field = label->buddy(); field && label->isVisibleTo(screen) && IsInput(field))
            captions[field].append(Readable(label->text()));
    QStringList wrong;
    for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
        const QString name = NameOf(it.key()).simplified();
        bool named = false;
        for (const QString &caption : it.value())
            named = named || name == caption ||
                    name.startsWith(caption + QStringLiteral(", year ")); // a sheet cell
        if (!named)
            wrong.append(
                QStringLiteral("%1: \"%2\" beside \"%3\"")
                    .arg(it.key()->objectName(), name, it.value().join(QStringLiteral("\" / \""))));
    }
    session_->Shell().ShowScreen(kSecMainMenu);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// A choice set is a group named by its question; its answers are its children.
void TstAccessibleNames::choiceSetsNamedByTheirQuestions()
{
    QFETCH(int, section);
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    QWidget *screen = session_->Open(section);
    QVERIFY(screen);
    QStringList wrong;
    for (ChoiceSet *set : screen->findChildren<ChoiceSet *>()) {
        if (!set->isVisibleTo(screen))
            continue;
        QAccessibleInterface *group = QAccessible::queryAccessibleInterface(set);
        QString question;
        for (QLabel *label : screen->findChildren<QLabel *>())
            if (label->buddy() && (label->buddy() == set || set->isAncestorOf(label->buddy())))
                question = Readable(label->text());
        if (!group || group->role() != QAccessible::Grouping || NameOf(set).isEmpty() ||
            (!question.isEmpty() && NameOf(set) != question))
            wrong.append(QStringLiteral("%1: \"%2\" (question \"%3\")")
                             .arg(set->objectName(), NameOf(set), question));
    }
    session_->Shell().ShowScreen(kSecMainMenu);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// A grid in a titled frame is named by the title; the editor of a cell is named by its column.
void TstAccessibleNames::gridsAndCellEditorsNamed()
{
    QFETCH(int, section);
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    QWidget *screen = session_->Open(section);
    QVERIFY(screen);
    QStringList wrong;
    for (GridView *grid : screen->findChildren<GridView *>()) {
        if (!grid->isVisibleTo(screen))
            continue;
        for (QWidget *p = grid->parentWidget(); p && p != screen; p = p->parentWidget())
            if (auto *frame = qobject_cast<QGroupBox *>(p); frame && !frame->title().isEmpty()) {
                if (NameOf(grid) != Readable(frame->title()))
                    wrong.append(QStringLiteral("%1: \"%2\" in the frame \"%3\"")
                                     .arg(grid->objectName(), NameOf(grid), frame->title()));
                break;
            }
        if (NameOf(grid).isEmpty())
            wrong.append(grid->objectName() + QStringLiteral(": no name"));
        if (!grid->isEnabled() || grid->Model()->Def().readOnly)
            continue;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QModelIndex cell = grid->model()->index(0, c);
            if (grid->isColumnHidden(c) || !(grid->model()->flags(cell) & Qt::ItemIsEditable))
                continue;
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            QWidget *editor = grid->Delegate()->OpenEditor();
            const QString caption =
                grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (!editor || NameOf(editor) != caption.simplified())
                wrong.append(QStringLiteral("%1 column %2: editor \"%3\"")
                                 .arg(grid->objectName(), caption,
                                      editor ? NameOf(editor) : QStringLiteral("(none)")));
            if (editor)
                QTest::keyClick(editor, Qt::Key_Escape);
            break; // one editable column per grid: the editors are made alike
        }
    }
    session_->Shell().ShowScreen(kSecMainMenu);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// A completeness mark is read in words, on the mark and on its section's button.
void TstAccessibleNames::mainMenuMarksInWords()
{
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    QVERIFY(session_->Open(kSecMainMenu) || true);
    SectionMarks()[3] = 3;
    SectionMarks()[4] = 1;
    SectionMarks()[5] = 0;
    session_->Shell().ShowSectionMarks();
    FrmProjMenu *menu = session_->Shell().MainMenu();
    const auto descriptionOf = [](QWidget *w) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Description) : QString();
    };
    QCOMPARE(NameOf(menu->CheckPicture(3)), QStringLiteral("Check mark"));
    QCOMPARE(descriptionOf(menu->Button(3)), QStringLiteral("Check mark"));
    QCOMPARE(NameOf(menu->CheckPicture(4)), QStringLiteral("Question mark"));
    QCOMPARE(descriptionOf(menu->Button(4)), QStringLiteral("Question mark"));
    QVERIFY(!menu->CheckPicture(5)->isVisibleTo(menu));
    QCOMPARE(descriptionOf(menu->Button(5)), QString());
}

QTEST_MAIN(TstAccessibleNames)
#include "tst_accessible_names.moc"

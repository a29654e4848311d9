/*
 * Edits the project's conditions and the days allowed to meet them, both in the AGCY_PROJ_SUMMARY
 * row, with the office's own texts at hand from AGCY_GLOBAL. The constructor builds the form,
 * loads the row and, while the conditions are still NULL, copies the office's default text in.
 * From then on edits stay in the boxes until SaveScreen writes them. The sample window does not
 * touch the conditions box itself: it emits the chosen text, and InsertCondition places it by the
 * caret, relying on the caretPlaced_ flag that eventFilter keeps.
 */
#include "screens/agency/frmconditions.h"

#include "entry/appstate.h"
#include "entry/screenregistry.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/modalwindow.h"
#include "entry/sections.h"
#include "entry/textfilter.h"
#include "screens/registration.h"
#include "rules/message.h"
#include "db/moddb.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kSummary = QStringLiteral("AGCY_PROJ_SUMMARY");

QLabel *YellowNotice(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    // A label leaves its background unpainted by default, so without this the yellow would not
    // show. The text colour is set along with it, or a theme with light text would put light on
    // yellow.
    l->setAutoFillBackground(true);
    l->setMargin(4);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x80));
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

// The office row of the global database; one is added when there is none.
QString EnsureOfficeRow()
{
    // Hands back the error text, empty on success. SaveAsDefault stops on an error; the sample
    // window reports it and still tries to read the list.
    return EnsureOneRow(GlobalDb(), QStringLiteral("AGCY_GLOBAL"));
}

} // namespace

frmConditions::frmConditions(QWidget *parent)
    : EntryScreen(QStringLiteral("frmConditions"), QStringLiteral("AGCY Conditions"), parent)
{
    fields_ = new FieldSet(kSummary, this);
    RegisterFields(fields_);

    auto *saveDefault = new QPushButton(QStringLiteral("&Save as Your Default"), this);
    saveDefault->setObjectName(QStringLiteral("cmdSaveDefault"));
    auto *copyList = new QPushButton(QStringLiteral("&Copy From List of Conditions"), this);
    copyList->setObjectName(QStringLiteral("cmdCopyList"));
    // Statement 1 the conditions, statement 2 the days.
    MemoEdit *conditions = conditions_ =
        fields_->Memo("txtConditions", {.column = "Conditions", .save = 1});
    conditions->setAccessibleName(QStringLiteral("Conditional Commitment")); // the screen's title
    QLineEdit *days =
        fields_->Masked("mskNumDays", {.column = "NUM_DAYS", .selectAll = true, .save = 2});
    fields_->save = [] {}; // the screen saves when deactivated or unloaded

    notice_ = YellowNotice(
        QStringLiteral("lblNotice"),
        QStringLiteral("NOTICE: Above are your default (boiler plate) conditions, you will need to "
                       "modify for use in this project."),
        this);
    notice_->hide();

    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Conditional Commitment"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(saveDefault);
    buttons->addWidget(copyList);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    auto *daysRow = new QGridLayout;
    AddRow(daysRow, 0,
           Caption(QStringLiteral("lblNumDays"),
                   QStringLiteral("Number of Days Allowed to Meet Conditions"), this),
           Narrow(days, 8), 0, 1);
    daysRow->setColumnStretch(2, 1);
    outer->addLayout(daysRow);
    outer->addWidget(conditions, 1);
    outer->addWidget(notice_);
    // Tab order follows creation unless told otherwise, and the conditions box was created before
    // the days, so the chain is set by hand to run down the screen.
    setTabOrder(saveDefault, copyList);
    setTabOrder(copyList, days);
    setTabOrder(days, conditions);

    conditions->installEventFilter(this);
    conditions->viewport()->installEventFilter(this); // the clicks go to the viewport
    connect(saveDefault, &QPushButton::clicked, this, &frmConditions::SaveAsDefault);
    connect(copyList, &QPushButton::clicked, this, &frmConditions::ShowSampleConditions);

    // Loading: the summary row (added when missing); the first visit by an agency user copies the
    // office's boiler plate in. A Lender's visit copies nothing.
    QSqlRecord row = fields_->Load();
    // The test is for NULL, not for empty text: conditions stored as an empty text count as given
    // and are not overwritten.
    if (App().userType != kLender && row.value(QStringLiteral("Conditions")).isNull()) {
        QString boilerPlate;
        QSqlQuery q(GlobalDb());
        if (q.exec(QStringLiteral("SELECT \"Default_Conditions\" FROM \"AGCY_GLOBAL\"")) &&
            q.next())
            boilerPlate = q.value(0).toString();
        // Stored as text (empty when the office has none), so the copy happens once per project.
        const QString e =
            RunUpdate(WorkingDb(), kSummary, {{QStringLiteral("Conditions"), boilerPlate, {}}});
        ReportSaveError(kSummary, e);
        notice_->show();
        ShowMessage(
            QStringLiteral(
                "Your default conditions were loaded and will be saved for this project. "
                "You will need to modify the conditions before using them in this project.  "
                "\n\nThis occurred because this is the first time you visited this screen for this "
                "project."),
            QStringLiteral("Default Conditions"), MsgIcon::Information);
        // The field set was loaded before the copy, so the box still shows the old, empty state.
        // Without this second read SaveScreen, which no longer finds NULL in the table, would save
        // from that empty box.
        row = ReadSingleRow(WorkingDb(), kSummary);
        fields_->Show(row);
    }
}

void frmConditions::OnDeactivation()
{
    SaveScreen();
}

void frmConditions::SaveScreen()
{
    // An empty box cannot tell NULL from an empty text, so the table is asked. If the query fails,
    // neverGiven is false and the conditions are saved as usual.
    QSqlQuery q(WorkingDb());
    const bool neverGiven = q.exec(QStringLiteral("SELECT Conditions FROM AGCY_PROJ_SUMMARY")) &&
                            q.next() && q.value(0).isNull();
    // NULL in the table and an empty box: the first save is skipped and the days are still saved.
    // NULL and a typed "Provide survey": Save(1) runs, and the days follow only if it returns
    // true.
    if (!(neverGiven && conditions_->StoredText().isEmpty()) && !fields_->Save(1))
        return;
    fields_->Save(2);
}

void frmConditions::SaveAsDefault()
{
    // Row first, update second: an update of an empty table would change nothing. Only the
    // office's default is written here; the project's own row is left to SaveScreen.
    QString e = EnsureOfficeRow();
    if (e.isEmpty())
        e = RunUpdate(GlobalDb(), QStringLiteral("AGCY_GLOBAL"),
                      {{QStringLiteral("Default_Conditions"),
                        fields_->Value(QStringLiteral("Conditions")),
                        {}}});
    if (!e.isEmpty()) {
        ReportSaveError(QStringLiteral("AGCY_GLOBAL"), e);
        return;
    }
    ShowMessage(QStringLiteral("These Comments Have Been Saved as Your Default"),
                QStringLiteral("Saved"), MsgIcon::Information);
}

void frmConditions::ShowSampleConditions()
{
    // The window is a local object, so its connection ends with it and the list is read anew on
    // each call.
    frmSampleConditions window(this);
    connect(&window, &frmSampleConditions::insertRequested, this, &frmConditions::InsertCondition);
    RunModal(window);
}

bool frmConditions::eventFilter(QObject *watched, QEvent *event)
{
    // The caret is the user's once they clicked, typed or tabbed into the box; before that (the
    // focus a screen gives its first field on opening aside) it has none, and a condition goes to
    // the end.
    if (watched == conditions_ || watched == conditions_->viewport()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress)
            caretPlaced_ = true;
        else if (type == QEvent::FocusIn) {
            // Other reasons, such as focus set by the program or given back when the sample window
            // closes, leave the flag as it was. Once true it stays true for the life of the
            // screen.
            const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
            caretPlaced_ = caretPlaced_ || why == Qt::TabFocusReason ||
                           why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason;
        }
    }
    return EntryScreen::eventFilter(watched, event);
}

void frmConditions::InsertCondition(const QString &text)
{
    // A blank line chosen in the list gives empty text and is ignored. The read-only check has to
    // be made here, since a QTextCursor edits the document whatever the box allows.
    if (text.isEmpty() || conditions_->isReadOnly() || !conditions_->isEnabled())
        return;
    QTextCursor caret = conditions_->textCursor();
    if (!caretPlaced_) {
        caret.movePosition(QTextCursor::End);
        caretPlaced_ = true; // the next condition follows this one
    }
    // Inserting with a selection would replace the selected text; dropping the selection keeps
    // that text and the caret's position.
    caret.clearSelection();
    // The condition gets a line of its own: it never runs on from or into the neighbouring text.
    QString inserted = text;
    // With lines "A" and "B", "X" goes in as "\nX" at the end of "A", as "X\n" at the start of "B"
    // and as "\nX\n" in the middle of a line. On an empty line no break is added.
    if (!caret.atBlockStart())
        inserted.prepend(QLatin1Char('\n'));
    if (!caret.atBlockEnd() && !inserted.endsWith(QLatin1Char('\n')))
        inserted.append(QLatin1Char('\n'));
    caret.insertText(inserted);
    // After "X\n" the caret stands at the start of the following text. One step back puts it at
    // the end of "X", so the next condition lands below this one, in the order chosen.
    if (!caret.atBlockEnd() && inserted.endsWith(QLatin1Char('\n')))
        caret.movePosition(QTextCursor::PreviousCharacter);
    conditions_->setTextCursor(caret);
    conditions_->ensureCursorVisible();
}

frmSampleConditions::frmSampleConditions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSampleConditions"));
    setWindowTitle(QStringLiteral("Sample Conditions for Conditional Commitment"));
    setModal(true);
    resize(720, 520);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(YellowNotice(
        QStringLiteral("lblInstruction"),
        QStringLiteral("Move to the Condition of your choice, highlite the portion you would "
                       "like to copy and press Ctrl C to copy.  Then click on \"Done\", return "
                       "to the previous screen and press Ctrl V to insert.  Or click "
                       "\"Insert\": the highlighted portion (or without one the condition the "
                       "caret is in) goes into your conditions at their caret, or at their end "
                       "when you have not clicked into them."),
        this));
    auto *list = list_ = new QPlainTextEdit(this);
    list->setObjectName(QStringLiteral("txtConditionList"));
    // Comes before the interaction flags because setReadOnly sets those itself, to mouse selection
    // alone.
    list->setReadOnly(true);
    // Read-only, yet with a caret: the arrows move it and Shift with them selects.
    list->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *insert = new QPushButton(QStringLiteral("&Insert"), this);
    insert->setObjectName(QStringLiteral("cmdInsert"));
    // Buttons in a dialog are auto-default, so Enter pressed in the list could otherwise set one
    // off.
    insert->setAutoDefault(false);
    buttons->addWidget(insert);
    auto *done = new QPushButton(QStringLiteral("&Done"), this);
    done->setObjectName(QStringLiteral("cmdDone"));
    done->setAutoDefault(false);
    buttons->addWidget(done);
    layout->addLayout(buttons);
    connect(insert, &QPushButton::clicked, this,
            [this] { emit insertRequested(ChosenCondition()); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    const QString e = EnsureOfficeRow();
    ReportSaveError(QStringLiteral("AGCY_GLOBAL"), e);
    QSqlQuery q(GlobalDb());
    if (q.exec(QStringLiteral("SELECT \"CONDITION_LIST\" FROM \"AGCY_GLOBAL\"")) && q.next())
        list->setPlainText(
            q.value(0).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QString frmSampleConditions::ChosenCondition() const
{
    const QTextCursor caret = list_->textCursor();
    // selectedText() would mark line breaks with U+2029; going through the fragment yields plain
    // newlines, which InsertCondition looks for.
    if (caret.hasSelection())
        return caret.selection().toPlainText();
    return caret.block().text(); // no selection: the condition (line) the caret stands in
}

void RegisterConditionsScreen()
{
    RegisterScreen(kSecConditions, [](QWidget *parent) { return new frmConditions(parent); });
}

} // namespace qv

/*
 * Shows a fixed checklist of environmental questions in a grid, together with a date that belongs
 * to one of its rows. Opening the screen first fills ENV_INFO from a code list if it has no rows
 * yet, then loads the grid from it. The answer a user sees is not stored: it is derived from three
 * flag columns when a row loads and turned back into them before the row is written. The current
 * row decides whether the date shows, deactivating the screen saves the date, and unloading it
 * brings up a modal reminder.
 */
#include "screens/applicant/frmenvinfo.h"

#include "entry/screenregistry.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/gridview.h"
#include "entry/modalwindow.h"
#include "entry/sections.h"
#include "screens/registration.h"
#include "db/codelists.h"
#include "rules/envinfocalc.h"
#include "rules/message.h"
#include "db/moddb.h"
#include "rules/values.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kTable = QStringLiteral("ENV_INFO");
constexpr int kChecklistCodes = 4;
constexpr int kAnswerCodes = 14;
// The checklist row that asks for the SHPO date ("Item 2").
constexpr int kShpoRowKey = 34;

// Positions of the columns as ChecklistGrid lists them. Both must change together, because the
// flags are read and written by these numbers.
enum Col { kKey = 0, kNum, kItem, kAnswer, kYes, kNo, kUnknown };

// The key, number and text columns lie before firstEditableColumn, so editing starts at the
// answer; the three flag columns are hidden and change through it.
GridDef ChecklistGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdEnv");
    d.table = kTable;
    d.allowAdd = false; // the checklist's rows come from the agency's list only
    d.firstEditableColumn = kAnswer;
    GridColumn answer = DropDownColumn(QString(), QStringLiteral("YN"),
                                       CodeListChoices(kAnswerCodes), Qt::AlignCenter, 90);
    answer.stored = false; // shown from the three flags and written into them
    d.columns = {KeyColumn(QStringLiteral("ENV_INFO_KEY")),
                 TextColumn(QStringLiteral("Num"), QStringLiteral("ENV_Key"), Qt::AlignCenter, 60),
                 TextColumn(QStringLiteral("Environmental Item"), QStringLiteral("ENV_TEXT"),
                            Qt::AlignLeft, 560),
                 answer,
                 HiddenColumn(QStringLiteral("YES_BOX"), GridType::Boolean),
                 HiddenColumn(QStringLiteral("NO_BOX"), GridType::Boolean),
                 HiddenColumn(QStringLiteral("UNKNOWN_BOX"), GridType::Boolean)};
    return d;
}

// Any nonzero number counts as a set flag, so 1 and -1 are both on and 0 is off.
EnvFlags FlagsOf(const GridModel &m, int row)
{
    auto on = [&](int column) { return NumberFromText(m.Text(row, column)) != 0; };
    return {on(kYes), on(kNo), on(kUnknown)};
}

QString Bit(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QLabel *WrappedLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

} // namespace

frmEnvCau::frmEnvCau(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEnvCau"));
    setWindowTitle(QStringLiteral("Please Read"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->setSpacing(14);
    const QStringList texts = EnvDelayReminderTexts();
    for (int i = 0; i < texts.size(); ++i) {
        auto *l = WrappedLabel(QStringLiteral("lblCaution%1").arg(i), texts[i], this);
        QFont f = l->font();
        f.setPointSize(12);
        l->setFont(f);
        // The second text is centered by its position in the list, so reordering
        // EnvDelayReminderTexts would move the centering to another text.
        if (i == 1)
            l->setAlignment(Qt::AlignHCenter);
        texts_.append(l);
        layout->addWidget(l);
    }
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addStretch(1);
    layout->addLayout(row);
    setMinimumWidth(480);
}

QStringList frmEnvCau::Texts() const
{
    QStringList out;
    for (const QLabel *l : texts_)
        out.append(l->text());
    return out;
}

// Returns an empty text on success or when rows already exist, otherwise the error. One existing
// row is enough to stop, so reopening the screen neither duplicates the checklist nor resets its
// answers.
QString frmEnvInfo::CreateChecklist()
{
    QSqlDatabase db = WorkingDb();
    if (RowExists(db, kTable, -1, 0))
        return {};
    Transaction transaction(db);
    qint64 key = 0;
    // Keys count up from 1 in the order of the code list, so kShpoRowKey names its 34th entry;
    // adding or moving entries ahead of it would attach the date to a different item. Each row
    // starts with the flags 0, 1, 0, which is NO.
    for (const CodeEntry &e : CodeList(kChecklistCodes)) {
        // A number that parses is written through PlainNumberText; one that does not, such as 12a,
        // goes in as it stands.
        const QString number = e.number.toString();
        bool numeric = false;
        const double n = number.toDouble(&numeric);
        if (QString error = RunSql(
                db,
                QStringLiteral(
                    "INSERT INTO ENV_INFO (ENV_INFO_KEY, ENV_KEY, ENV_TEXT, YES_BOX, NO_BOX, "
                    "UNKNOWN_BOX) VALUES (?, ?, ?, 0, 1, 0)"),
                {++key, numeric ? PlainNumberText(n) : number, e.text});
            !error.isEmpty())
            return error; // rolled back: the checklist is created whole or not at all
    }
    if (transaction.Begun() && !transaction.Commit())
        return QStringLiteral("The checklist could not be committed");
    return {};
}

frmEnvInfo::frmEnvInfo(QWidget *parent)
    : EntryScreen(QStringLiteral("frmEnvInfo"), QStringLiteral("Environmental Information"), parent)
{
    // The rows must exist before the model reads them. A failure is reported and the screen still
    // opens, with whatever rows the table holds.
    if (const QString error = CreateChecklist(); !error.isEmpty())
        ShowMessage(QStringLiteral("The environmental checklist could not be created:\n") + error,
                    QStringLiteral("Save Error"), MsgIcon::Error);

    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Environmental Information"));
    auto *question = WrappedLabel(
        QStringLiteral("lblQuestion"),
        QStringLiteral("Are any of the following land uses or environmental resources either to be "
                       "affected by the proposal or located within or adjacent to the project "
                       "site(s)? (Check appropriate box below)"),
        this);
    outer->addWidget(question);

    auto *frame = Frame(QStringLiteral("fraEnv"), QStringLiteral("Environmental Checklist"), this);
    auto *fl = new QVBoxLayout(frame);
    fl->setContentsMargins(8, 6, 8, 8);
    auto *model = new GridModel(ChecklistGrid(), this);
    // Both hooks are set before Reload, so that the rows it loads get their answer. A new row with
    // the flags 0, 1, 0 is read as yes off, no on, unknown off, and EnvAnswerOfFlags turns that
    // into the text shown.
    model->rowLoaded = [](GridModel &m, int row) {
        m.SetDisplayText(row, kAnswer, EnvAnswerOfFlags(FlagsOf(m, row)));
    };
    // Puts the chosen answer into the hidden flag cells just before the row is written, since the
    // answer column itself is not stored. The row's current flags are passed along with the
    // answer.
    model->beforeWrite = [](GridModel &m, int row) {
        const EnvFlags f = EnvFlagsOfAnswer(m.Text(row, kAnswer), FlagsOf(m, row));
        m.SetDisplayText(row, kYes, Bit(f.yes));
        m.SetDisplayText(row, kNo, Bit(f.no));
        m.SetDisplayText(row, kUnknown, Bit(f.unknown));
    };
    model->Reload();
    grid_ = new GridView(model, this);
    grid_->setMinimumHeight(260);
    // Checklist rows are never deleted: the list is the agency's.
    for (QAction *a : grid_->actions())
        if (a->objectName() == QLatin1String("actDeleteRow"))
            grid_->removeAction(a);
    // Goes with the removed delete action above and the Delete key swallowed by eventFilter:
    // leaving out one of the three could bring back a way to delete a row.
    grid_->setContextMenuPolicy(Qt::NoContextMenu);
    grid_->installEventFilter(this);
    fl->addWidget(grid_);
    question->setBuddy(grid_);
    RegisterGrid(grid_);
    outer->addWidget(frame, 1);

    fields_ = new FieldSet(kTable, this);
    RegisterFields(fields_);
    shpo_ = fields_->Date("mskSHPODate", {.column = "SHPO_DATE"});
    shpoCaption_ =
        new QLabel(QStringLiteral("Date Description Submitted to SHPO (mm/dd/yyyy)"), this);
    shpoCaption_->setObjectName(QStringLiteral("lblSHPODate"));
    shpoCaption_->setBuddy(shpo_);
    auto *shpoRow = new QHBoxLayout;
    shpoRow->addWidget(shpoCaption_);
    shpoRow->addWidget(Narrow(shpo_, 12));
    shpoRow->addStretch(1);
    outer->addLayout(shpoRow);

    outer->addWidget(WrappedLabel(
        QStringLiteral("lblVerify"),
        QStringLiteral(
            "All Items have been checked \"NO\" by default.  Please review all Items and "
            "check \"YES\" or \"UNKNOWN\" when applicable.  When you have verified all "
            "items, Check the box below."),
        this));
    // Not stored: a reminder for the applicant only.
    verified_ = new QCheckBox(QStringLiteral("All Items Verified"), this);
    verified_->setObjectName(QStringLiteral("chkENVINFO"));
    verified_->setToolTip(QStringLiteral(
        "A reminder for this review: not saved with the project, and no mark on the main menu."));
    outer->addWidget(verified_);

    fields_->Load();
    fields_->save = [this] { fields_->Save(); };
    setTabOrder(grid_, shpo_);
    setTabOrder(shpo_, verified_);
    // With no current row the index is invalid and its row is -1, which hides the date.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { ShowShpoFor(current.row()); });
}

void frmEnvInfo::ShowShpoFor(int row)
{
    // The test for a negative row comes first, so that -1 does not reach the model. The caption
    // follows the date, so the two are shown or hidden together.
    const bool shown = row >= 0 && NumberFromText(grid_->Model()->Text(row, kKey)) == kShpoRowKey;
    if (!shown && shpo_->hasFocus())
        grid_->setFocus(Qt::OtherFocusReason); // the date is left (and written) before it hides
    shpo_->setVisible(shown);
    shpoCaption_->setVisible(shown);
}

bool frmEnvInfo::eventFilter(QObject *watched, QEvent *event)
{
    // Delete is consumed only while no cell is being edited, so an open editor is not affected.
    // Returning true ends the event here; other events go on to the base class.
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && !grid_->IsEditing())
        return true;
    return EntryScreen::eventFilter(watched, event);
}

// Writes the date field; the grid's rows go through their model and are not part of this save.
void frmEnvInfo::OnDeactivation()
{
    fields_->Save();
}

// The dialog is a local object, so RunModal has to be finished with it before this returns.
// window() makes the top-level window its parent.
void frmEnvInfo::OnUnload()
{
    frmEnvCau reminder(window());
    RunModal(reminder);
}

void RegisterEnvInfoScreen()
{
    RegisterScreen(kSecEnvironment,
                   [](QWidget *parent) -> QWidget * { return new frmEnvInfo(parent); });
}

} // namespace qv

/*
 * Edits the project's lender record together with two grids of related rows, and exchanges that
 * record with a list of lenders saved for reuse. The widgets are built first and filled by
 * LoadLenderScreen; leaving a field then leads to SaveLenderScreen, which writes the field set and
 * after it the lender type. The type's combo box stands outside the field set, so it has its own
 * loading, event filter and update. Unloading puts the lender into the saved list. In the other
 * direction the chooser works through the shared ChosenLenderKey and LoadNewLender, which
 * refreshes the open screen found through Active().
 */
#include "screens/applicant/frmlender.h"

#include "entry/shellaccess.h"
#include "entry/screenregistry.h"
#include "entry/sections.h"
#include "entry/choiceset.h"
#include "entry/codelistfill.h"
#include "entry/fieldset.h"
#include "entry/gridview.h"
#include "screens/registration.h"
#include "entry/formlayout.h"
#include "screens/applicant/savedlistchooser.h"
#include "office/savedlists.h"
#include "db/codelists.h"
#include "rules/message.h"
#include "db/moddb.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Used by the field set and by the separate update of the lender type, so both write to the same
// table.
const QString kTable = QStringLiteral("Lender");
// One list number fills the combo, turns the stored code into text and turns the text back into a
// code. The three uses must agree, or a loaded type would be saved as something else.
constexpr int kLenderTypeList = 15;
// The save statements: the text boxes, the program status, the masked boxes; the lender type
// after them.
constexpr int kTextStatement = 1;
constexpr int kStatusStatement = 2;
constexpr int kMaskedStatement = 3;

// Both money columns and the date column bring their own column kinds, so this grid leaves
// keyFilter at its default, unlike the relations grid below.
GridDef PrevLoansGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdPrevLoans");
    d.table = QStringLiteral("Lender_Prev_Loans");
    d.columns = {KeyColumn(QStringLiteral("PREV_LOAN_KEY")),
                 TextColumn(QStringLiteral("Borrower Name"), QStringLiteral("BORR_NAME"),
                            Qt::AlignLeft, 210),
                 TextColumn(QStringLiteral("Type of Program"), QStringLiteral("PROGRAM_TYPE"),
                            Qt::AlignCenter, 130),
                 MoneyColumn(QStringLiteral("Total Loan Amount"), QStringLiteral("FULL_LOAN_AMT"),
                             Qt::AlignCenter, 140),
                 MoneyColumn(QStringLiteral("Guaranteed Loan Amount"),
                             QStringLiteral("GUAR_LOAN_AMT"), Qt::AlignCenter, 170),
                 DateColumn(QStringLiteral("Closing Date"), QStringLiteral("CLOSING_DATE"),
                            Qt::AlignCenter, 100)};
    return d;
}

GridDef RelationsGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdRelations");
    d.table = QStringLiteral("Lender_Proj_Relation");
    d.keyFilter = false; // every column is text
    d.columns = {
        KeyColumn(QStringLiteral("PROJ_REL_KEY")),
        TextColumn(QStringLiteral("Name"), QStringLiteral("RELATION_NAME"), Qt::AlignLeft, 210),
        TextColumn(QStringLiteral("Title"), QStringLiteral("RELATION_TITLE"), Qt::AlignLeft, 170),
        TextColumn(QStringLiteral("Describe Relationship"), QStringLiteral("RELATION_INT"),
                   Qt::AlignLeft, 300)};
    return d;
}

} // namespace

// A QPointer turns null by itself when the screen is destroyed, so no dangling pointer is left
// behind. If two screens existed at once, the one constructed last would be the active one.
QPointer<frmLender> frmLender::active_;

// BuildForm has to come before LoadLenderScreen, which uses the field set, the combo and both grid
// models without checking them for null.
frmLender::frmLender(QWidget *parent)
    : EntryScreen(QStringLiteral("frmLender"), QStringLiteral("Lender Information"), parent)
{
    active_ = this;
    // Minus one stands for "no saved lender": keys from 0 up count as real ones in OnUnload.
    // Opening the screen therefore drops a choice left from an earlier visit.
    ChosenLenderKey = -1;
    BuildForm();
    LoadLenderScreen();
    SetOpenExistingToolTip(QStringLiteral("Retreive Existing Lender Information"));
}

// Returns null while no lender screen exists, so callers have to test the result.
frmLender *frmLender::Active()
{
    return active_.data();
}

// The editors are created before the frames because LenderFrame looks them up by column name. A
// column placed there must therefore be declared here first.
void frmLender::BuildForm()
{
    fields_ = new FieldSet(kTable, this);
    RegisterFields(fields_);
    // Declared in screen order, which is the tab order.
    fields_->Masked("mskTaxId", {.column = "LEND_TAX_ID",
                                 .mask = QStringLiteral("00-0000000;_"),
                                 .maxLength = 10,
                                 .save = kMaskedStatement});
    // Only the state has the upper-case flag: "tx" becomes "TX" when the box is left, and the
    // length of 2 leaves no room for a full state name. A new text box needs a row here and a
    // place in LenderFrame.
    const struct {
        const char *name, *column;
        int length;
        bool upper;
    } texts[] = {{"txtName", "LEND_NAME", 100, false},
                 {"txtAddress", "LEND_ADDRESS", 50, false},
                 {"txtCity", "LEND_CITY", 35, false},
                 {"txtState", "LEND_STATE", 2, true},
                 {"txtZip", "LEND_ZIP", 10, false},
                 {"txtSupervision", "LEND_SUPERVISION", 100, false},
                 {"txtContactName", "LEND_CONTACT_NAME", 50, false},
                 {"txtContactTitle", "LEND_CONTACT_TITLE", 50, false}};
    for (const auto &t : texts)
        fields_->Line(QLatin1String(t.name), {.column = QLatin1String(t.column),
                                              .upperCaseOnLeave = t.upper,
                                              .maxLength = t.length,
                                              .save = kTextStatement});
    // Phone and extension are given no mask, only a length limit, yet they are saved in the same
    // statement as the masked tax ID.
    fields_->Masked("mskPhone",
                    {.column = "LEND_CONTACT_PHONE", .maxLength = 50, .save = kMaskedStatement});
    fields_->Masked("mskExt",
                    {.column = "LEND_CONTACT_EXT", .maxLength = 4, .save = kMaskedStatement});
    // The lender type is written by its own statement, after the others.
    lenderType_ = new QComboBox(this);
    lenderType_->setObjectName(QStringLiteral("sscboLenderType"));
    FillFromCodeList(lenderType_, kLenderTypeList);
    // QComboBox has no signal for losing the focus, so the screen watches the combo's events
    // itself and saves from eventFilter.
    lenderType_->installEventFilter(this);
    // A program other than R or C shows "None".
    status_ = fields_->Choice(
        "ssoptStatus",
        {{QStringLiteral("Regular Lender Program"), QStringLiteral("R")},
         {QStringLiteral("Certified Lender Program"), QStringLiteral("C")},
         {QStringLiteral("None"), QStringLiteral("N")}},
        {.column = "LEND_PROGRAM", .save = kStatusStatement, .whenUnknown = QStringLiteral("N")});

    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Lender Information"));
    outer->addWidget(LenderFrame());
    auto *fraStatus =
        Frame(QStringLiteral("fraStatus"), QStringLiteral("Status in the Quillvale Program"), this);
    auto *s = new QHBoxLayout(fraStatus);
    s->setContentsMargins(12, 6, 12, 6);
    s->addWidget(status_);
    outer->addWidget(fraStatus);

    auto *fraPrev =
        Frame(QStringLiteral("fraPrevLoans"),
              QStringLiteral("List Any Other AGCY Guaranteed Loans Made By Lender"), this);
    auto *p = new QVBoxLayout(fraPrev);
    p->setContentsMargins(8, 6, 8, 8);
    auto *prevModel = new GridModel(PrevLoansGrid(), this);
    prevModel->Reload();
    prevLoans_ = new GridView(prevModel, this);
    prevLoans_->setMinimumHeight(120);
    p->addWidget(prevLoans_);
    RegisterGrid(prevLoans_);
    // This frame and the relations frame have the same stretch factor, so the two grids share the
    // spare height equally while the frames above get none of it.
    outer->addWidget(fraPrev, 1);

    auto *fraRel = Frame(
        QStringLiteral("fraRelations"),
        QStringLiteral(
            "List Officer, Director, Stockholder, or Employee of the Lender with an Identity of "
            "Interest with the Project"),
        this);
    auto *r = new QVBoxLayout(fraRel);
    r->setContentsMargins(8, 6, 8, 8);
    auto *relModel = new GridModel(RelationsGrid(), this);
    relModel->Reload();
    relations_ = new GridView(relModel, this);
    relations_->setMinimumHeight(100);
    r->addWidget(relations_);
    RegisterGrid(relations_);
    outer->addWidget(fraRel, 1);

    fields_->save = [this] { SaveLenderScreen(); }; // after a field is left or the status clicked
    // A type picked from the list is written at once too, so closing the screen straight after
    // picking loses nothing.
    connect(lenderType_, &QComboBox::activated, this, [this] { SaveLenderType(); });
}

// Places editors that BuildForm has already created; it creates only captions and the frame. The
// lender type is passed in as a member because the field set does not know it.
QWidget *frmLender::LenderFrame()
{
    auto *frame = Frame(QStringLiteral("fraLender"), QString(), this);
    auto *g = new QGridLayout(frame);
    FormGrid(g);
    AddRow(g, 0, Caption(QStringLiteral("lblTaxId"), QStringLiteral("Lender Tax ID Num"), this),
           Narrow(fields_->Field("LEND_TAX_ID"), 12), 0, 1);
    AddRow(g, 1, Caption(QStringLiteral("lblName"), QStringLiteral("Lender Name"), this),
           fields_->Field("LEND_NAME"), 0, 5);
    AddRow(g, 2, Caption(QStringLiteral("lblAddress"), QStringLiteral("Lender Address"), this),
           fields_->Field("LEND_ADDRESS"), 0, 5);
    AddRow(g, 3, Caption(QStringLiteral("lblCity"), QStringLiteral("City"), this),
           fields_->Field("LEND_CITY"), 0, 1);
    AddRow(g, 3, Caption(QStringLiteral("lblState"), QStringLiteral("State"), this),
           Narrow(fields_->Field("LEND_STATE"), 4), 2, 1);
    AddRow(g, 3, Caption(QStringLiteral("lblZip"), QStringLiteral("Zip"), this),
           Narrow(fields_->Field("LEND_ZIP"), 11), 4, 1);
    // Kept and saved with the others, but not shown.
    auto *lblSupervision =
        Caption(QStringLiteral("lblSupervision"),
                QStringLiteral("Lending institution is subject to the supervision of:"), this);
    // Neither this field nor its caption is given a place in the grid. Without hide() they would
    // appear unplaced on top of the form, as child widgets become visible together with their
    // parent.
    fields_->Field("LEND_SUPERVISION")->hide();
    lblSupervision->hide();
    AddRow(g, 4, Caption(QStringLiteral("lblContactName"), QStringLiteral("Contact Name"), this),
           fields_->Field("LEND_CONTACT_NAME"), 0, 1);
    AddRow(g, 4, Caption(QStringLiteral("lblContactTitle"), QStringLiteral("Title"), this),
           fields_->Field("LEND_CONTACT_TITLE"), 2, 3);
    AddRow(g, 5, Caption(QStringLiteral("lblPhone"), QStringLiteral("Phone"), this),
           Narrow(fields_->Field("LEND_CONTACT_PHONE"), 15), 0, 1);
    AddRow(g, 5, Caption(QStringLiteral("lblExt"), QStringLiteral("Extension"), this),
           Narrow(fields_->Field("LEND_CONTACT_EXT"), 6), 2, 1);
    AddRow(g, 6, Caption(QStringLiteral("lblLenderType"), QStringLiteral("Lender Type Code"), this),
           lenderType_, 0, 3);
    // Captions stand in columns 0, 2 and 4 and editors in the columns after them. Spare width goes
    // to editor columns 1 and 3 in the ratio 3 to 2, so name and city grow more than state and
    // extension.
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    return frame;
}

// The event is passed on to the base class even after a save, so the combo still handles its own
// loss of focus. Leaving the combo writes the type whether or not it changed.
bool frmLender::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lenderType_ && event->type() == QEvent::FocusOut)
        SaveLenderType();
    return EntryScreen::eventFilter(watched, event);
}

// Serves both the first display and the refresh after a saved lender was copied into the project,
// so it replaces whatever the widgets showed before.
void frmLender::LoadLenderScreen()
{
    // The record returned by Load also supplies the type code, which has no editor in the field
    // set; no second query is needed.
    const QSqlRecord row = fields_->Load();
    const QVariant type = row.value(QStringLiteral("LENDER_TYPE_CODE"));
    // A NULL code skips the lookup and counts as the empty text.
    const QString text = type.isNull() ? QString() : TextOfCode(kLenderTypeList, type.toString());
    // findText returns -1 for a text the combo does not hold. The empty entry is tried next; if
    // that is missing too, the index stays -1 and nothing is selected.
    int i = lenderType_->findText(text);
    if (i < 0)
        i = lenderType_->findText(QString());
    // Setting the index from code does not emit activated, so loading does not start a save of the
    // type.
    lenderType_->setCurrentIndex(i);
    prevLoans_->Model()->Reload();
    relations_->Model()->Reload();
}

// The type is written only when the field set reports success; after a failed save its column is
// left as it was.
void frmLender::SaveLenderScreen()
{
    if (fields_->Save())
        SaveLenderType();
}

// Works as the reverse of the lookup in LoadLenderScreen and depends on the shown text alone, not
// on the combo's index.
void frmLender::SaveLenderType()
{
    // The column keeps the code number as text; a text that is no entry of the list (the empty
    // entry) stores an empty code.
    const QString code = CodeOfText(kLenderTypeList, lenderType_->currentText());
    ReportSaveError(kTable, RunUpdate(WorkingDb(), kTable,
                                      {SqlAssign{QStringLiteral("LENDER_TYPE_CODE"), code, {}}}));
}

void frmLender::OnUnload()
{
    // The save runs while the screen is being unloaded, and its result carries both the key and
    // what FinishListSave needs. A negative key leaves ChosenLenderKey unchanged.
    const ListSave save = SaveLenderToList();
    if (save.key >= 0)
        ChosenLenderKey = save.key;
    FinishListSave(QStringLiteral("lender"), save);
    // Clears the tool tip set in the constructor, so it does not outlast this screen.
    SetOpenExistingToolTip(QString());
}

// A free function, because the chooser takes it as a plain callback and has no pointer to the
// lender screen.
void LoadNewLender()
{
    LoadChosenEntry(ChosenLenderKey, SavedLenderName(ChosenLenderKey),
                    QStringLiteral("Lender Selection"),
                    QStringLiteral("No Informtion Will Be Inserted"), QStringLiteral("Lender"),
                    CopySavedLender, [] {
                        // The lender screen may be closed by the time the copy is done; then there
                        // is nothing to refresh, and the next opening reads the new row anyway.
                        if (frmLender *screen = frmLender::Active())
                            screen->LoadLenderScreen();
                    });
}

// Everything special to lenders is passed as settings; the behaviour comes from SavedListChooser.
// It receives the address of ChosenLenderKey, the same variable LoadNewLender reads, so the two
// must stay paired.
frmChooseLender::frmChooseLender(QWidget *parent)
    : SavedListChooser(
          {QStringLiteral("frmChooseLender"),
           QStringLiteral("Choose Existing Lender"),
           QStringLiteral("ssgrdLender"),
           QStringLiteral("Lender"),
           {KeyColumn(QStringLiteral("LEND_KEY")),
            TextColumn(QStringLiteral("Lender Name"), QStringLiteral("LEND_NAME"), Qt::AlignLeft,
                       220),
            TextColumn(QStringLiteral("Address"), QStringLiteral("LEND_ADDRESS"), Qt::AlignLeft,
                       190),
            TextColumn(QStringLiteral("City"), QStringLiteral("LEND_CITY"), Qt::AlignLeft, 120),
            TextColumn(QStringLiteral("State"), QStringLiteral("LEND_STATE"), Qt::AlignCenter, 44),
            TextColumn(QStringLiteral("Zip"), QStringLiteral("LEND_ZIP"), Qt::AlignCenter, 70)},
           QStringLiteral("Select This Lender"),
           QStringLiteral("Retreive Existing Lender Information"),
           720,
           &ChosenLenderKey,
           LoadNewLender},
          parent)
{}

// Hands over the display step as a lambda, so the chooser gets this screen as its parent while
// ChooseExistingLender needs to know nothing about the screen.
void frmLender::openExisting()
{
    ChooseExistingLender([this](int index) { ShowChooser(index, this); });
}

bool ChooseExistingLender(const std::function<void(int)> &showChooser)
{
    return ChooseExistingEntry(QStringLiteral("Lender"),
                               QStringLiteral("No Other Lender Information Exist in This System"),
                               kSecChooseLender, showChooser);
}

// ChooseExistingLender passes on kSecChooseLender, so the chooser must be registered under that
// same constant to be found. The lambdas create a new widget on each call, owned by the given
// parent.
void RegisterLenderScreens()
{
    RegisterScreen(kSecLender, [](QWidget *parent) -> QWidget * { return new frmLender(parent); });
    RegisterScreen(kSecChooseLender,
                   [](QWidget *parent) -> QWidget * { return new frmChooseLender(parent); });
}

} // namespace qv

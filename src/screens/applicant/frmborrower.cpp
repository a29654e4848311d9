/*
 * Shows and saves the Borrower row and connects it with the list of saved borrowers. The
 * constructor declares the fields, lays them out in three frames and loads them; after that the
 * field set calls back to save and to put the ID number's mask on and off. Unloading the screen
 * adds the borrower to the saved list. The other way round, openExisting brings up the chooser,
 * which works with the shared ChosenBorrowerKey, and LoadNewBorrower copies the chosen entry in
 * and refreshes the open screen through active_.
 */
#include "screens/applicant/frmborrower.h"

#include "entry/fields.h"
#include "entry/shellaccess.h"
#include "entry/screenregistry.h"
#include "entry/sections.h"
#include "entry/choiceset.h"
#include "entry/fieldset.h"
#include "entry/gridview.h"
#include "screens/registration.h"
#include "entry/formlayout.h"
#include "screens/applicant/savedlistchooser.h"
#include "office/savedlists.h"
#include "rules/message.h"
#include "db/moddb.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kTable = QStringLiteral("Borrower");
// The save statements: the text boxes, the choice sets (each stores its code; "Blank" an empty
// one), the masked boxes.
constexpr int kTextStatement = 1;
constexpr int kChoiceStatement = 2;
constexpr int kMaskedStatement = 3;

} // namespace

// Points to the latest frmBorrower built. Being a QPointer it turns null when that screen is
// destroyed, so Active() returns null instead of a stale pointer.
QPointer<frmBorrower> frmBorrower::active_;

frmBorrower::frmBorrower(QWidget *parent)
    : EntryScreen(QStringLiteral("frmBorrower"), QStringLiteral("Borrower Information"), parent)
{
    active_ = this;
    // The key is shared with the chooser and LoadNewBorrower and outlives the screen, so a choice
    // from an earlier visit is dropped here.
    ChosenBorrowerKey = -1;
    BuildForm();
    LoadBorrowerScreen();
    SetOpenExistingToolTip(QStringLiteral("Retreive Existing Borrower Information"));
}

frmBorrower *frmBorrower::Active()
{
    return active_.data();
}

void frmBorrower::BuildForm()
{
    fields_ = new FieldSet(kTable, this);
    RegisterFields(fields_);
    // Declared in screen order, which is the tab order. Every field is saved when it is left,
    // every choice when it is clicked.
    const struct {
        // One entry per plain text box, each turned into a Line call below. Only the state has
        // upper set: "tx" becomes "TX" when the box is left, and the box takes two characters at
        // most.
        const char *name, *column;
        int length;
        bool upper;
    } address[] = {{"txtName", "BORR_NAME", 50, false}, {"txtStreet", "BORR_ADDRESS", 50, false},
                   {"txtCity", "BORR_CITY", 35, false}, {"txtCounty", "BORR_COUNTY", 35, false},
                   {"txtState", "BORR_STATE", 2, true}, {"txtZip", "BORR_ZIP", 10, false}};
    for (const auto &f : address)
        fields_->Line(QLatin1String(f.name), {.column = QLatin1String(f.column),
                                              .upperCaseOnLeave = f.upper,
                                              .maxLength = f.length,
                                              .save = kTextStatement});
    fields_->Masked("mskPhone",
                    {.column = "BORR_PHONE", .maxLength = 14, .save = kMaskedStatement});
    // The number comes before the ID type beside it, on screen and for the Tab key.
    QLineEdit *taxId = fields_->Masked(
        "mskTaxId", {.column = "BORR_TAX_ID", .maxLength = 11, .save = kMaskedStatement});
    // A stored code outside a set's choices shows "Blank"; an ID type other than T or S shows the
    // set's opening choice, Social Security.
    idType_ = fields_->Choice(
        "ssoptNum",
        {{QStringLiteral("Tax ID Number"), QStringLiteral("T")},
         {QStringLiteral("Social Security"), QStringLiteral("S")}},
        {.column = "BORR_ID_TYPE", .save = kChoiceStatement, .whenUnknown = QStringLiteral("S")});
    fields_->Line("txtContactName",
                  {.column = "BORR_CONTACT_NAME", .maxLength = 50, .save = kTextStatement});
    fields_->Line("txtContactTitle",
                  {.column = "BORR_CONTACT_TITLE", .maxLength = 50, .save = kTextStatement});
    fields_->Masked("mskContactPhone",
                    {.column = "BORR_CONTACT_PHONE", .maxLength = 14, .save = kMaskedStatement});
    fields_->Masked("mskContactExt",
                    {.column = "BORR_CONTACT_EXT", .maxLength = 64, .save = kMaskedStatement});
    marital_ = fields_->Choice("ssoptMS",
                               {{QStringLiteral("Married"), QStringLiteral("M")},
                                {QStringLiteral("Separated"), QStringLiteral("S")},
                                {QStringLiteral("Unmarried"), QStringLiteral("U")},
                                {QStringLiteral("N/A"), QStringLiteral("N")},
                                {QStringLiteral("Blank"), QString(), true}},
                               {.column = "MARITAL_STATUS", .save = kChoiceStatement});
    // N/A is stored as A here because N already stands for No, while in the marital set N is the
    // code of N/A. Code that reads these columns cannot treat the letters alike.
    veteran_ = fields_->Choice("ssoptVeteran",
                               {{QStringLiteral("Yes"), QStringLiteral("Y")},
                                {QStringLiteral("No"), QStringLiteral("N")},
                                {QStringLiteral("N/A"), QStringLiteral("A"), true},
                                {QStringLiteral("Blank"), QString(), true}},
                               {.column = "VETERAN_YN", .save = kChoiceStatement});
    bankrupt_ = fields_->Choice("ssoptBK",
                                {{QStringLiteral("Yes"), QStringLiteral("Y")},
                                 {QStringLiteral("No"), QStringLiteral("N")},
                                 {QStringLiteral("Blank"), QString(), true}},
                                {.column = "BANKRUPT_YN", .save = kChoiceStatement});
    fields_->save = [this] { SaveBorrowerScreen(); };
    // The hooks are handed whichever box is being entered or left; the comparison confines the
    // mask to the ID number.
    fields_->beforeEnter = [this, taxId](QLineEdit *e) {
        if (e == taxId)
            EnterIdField(e);
    };
    fields_->beforeLeave = [this, taxId](QLineEdit *e) {
        if (e == taxId)
            LeaveIdField(e);
    };

    // The frames look the fields up by column name, so they can be built only after the
    // declarations above. A column renamed there has to be renamed in its frame too.
    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Borrower Information"), 10);
    outer->addWidget(BorrowerFrame());
    outer->addWidget(ContactFrame());
    outer->addWidget(QuestionsFrame());
    outer->addStretch(1);
}

// Name, address and identification.
QWidget *frmBorrower::BorrowerFrame()
{
    auto *frame = Frame(QStringLiteral("fraBorrower"), QString(), this);
    auto *g = new QGridLayout(frame);
    FormGrid(g);
    AddRow(g, 0, Caption(QStringLiteral("lblName"), QStringLiteral("Name"), this),
           fields_->Field("BORR_NAME"), 0, 5);
    AddRow(g, 1, Caption(QStringLiteral("lblStreet"), QStringLiteral("Street"), this),
           fields_->Field("BORR_ADDRESS"), 0, 5);
    AddRow(g, 2, Caption(QStringLiteral("lblCity"), QStringLiteral("City"), this),
           fields_->Field("BORR_CITY"), 0, 1);
    AddRow(g, 2, Caption(QStringLiteral("lblCounty"), QStringLiteral("County"), this),
           fields_->Field("BORR_COUNTY"), 2, 3);
    AddRow(g, 3, Caption(QStringLiteral("lblState"), QStringLiteral("State"), this),
           Narrow(fields_->Field("BORR_STATE"), 4), 0, 1);
    AddRow(g, 3, Caption(QStringLiteral("lblZip"), QStringLiteral("Zip Code"), this),
           Narrow(fields_->Field("BORR_ZIP"), 11), 2, 1);
    AddRow(g, 4, Caption(QStringLiteral("lblPhone"), QStringLiteral("Phone"), this),
           Narrow(fields_->Field("BORR_PHONE"), 15), 0, 1);
    // The ID type sits beside the number it decides the mask of.
    auto *idRow = new QHBoxLayout;
    idRow->setContentsMargins(0, 0, 0, 0);
    idRow->addWidget(Narrow(fields_->Field("BORR_TAX_ID"), 13));
    idRow->addSpacing(12);
    idRow->addWidget(idType_, 1);
    auto *lblTaxId =
        Caption(QStringLiteral("lblTaxId"), QStringLiteral("Borrower ID Number"), this);
    // The right side of this row is a layout with two widgets, so caption and layout are put into
    // the grid directly and the caption is tied to the number by hand. The layout starts in column
    // 1 and spans 5, ending in column 5 like the wide boxes above.
    lblTaxId->setBuddy(fields_->Field("BORR_TAX_ID"));
    g->addWidget(lblTaxId, 5, 0);
    g->addLayout(idRow, 5, 1, 1, 5);
    return frame;
}

// Contact person.
QWidget *frmBorrower::ContactFrame()
{
    auto *frame = Frame(QStringLiteral("fraContact"), QStringLiteral("Contact"), this);
    auto *c = new QGridLayout(frame);
    FormGrid(c);
    AddRow(c, 0, Caption(QStringLiteral("lblContactName"), QStringLiteral("Name"), this),
           fields_->Field("BORR_CONTACT_NAME"), 0, 1);
    AddRow(c, 0, Caption(QStringLiteral("lblContactTitle"), QStringLiteral("Title"), this),
           fields_->Field("BORR_CONTACT_TITLE"), 2, 1);
    AddRow(c, 1, Caption(QStringLiteral("lblContactPhone"), QStringLiteral("Phone Number"), this),
           Narrow(fields_->Field("BORR_CONTACT_PHONE"), 15), 0, 1);
    AddRow(c, 1, Caption(QStringLiteral("lblContactExt"), QStringLiteral("Extension"), this),
           Narrow(fields_->Field("BORR_CONTACT_EXT"), 8), 2, 1);
    return frame;
}

// The three questions for individual borrowers.
QWidget *frmBorrower::QuestionsFrame()
{
    auto *frame = Frame(QStringLiteral("fraQuestions"), QString(), this);
    auto *q = new QGridLayout(frame);
    FormGrid(q);
    q->addWidget(Caption(QStringLiteral("lblMS"), QStringLiteral("* Marital Status"), this), 0, 0);
    q->addWidget(marital_, 0, 1);
    q->addWidget(Caption(QStringLiteral("lblVeteran"), QStringLiteral("* Veteran?"), this), 1, 0);
    q->addWidget(veteran_, 1, 1);
    auto *bk =
        Caption(QStringLiteral("lblBK"),
                QStringLiteral(
                    "Has Borrower or Related Individual Ever Been in Receivership or Bankruptcy?"),
                this);
    // The question is too long to sit beside its answer: it wraps across both columns of row 2,
    // and the choice goes below it in row 3, in line with the other two.
    bk->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bk->setWordWrap(true);
    q->addWidget(bk, 2, 0, 1, 2);
    q->addWidget(bankrupt_, 3, 1);
    auto *note = new QLabel(
        QStringLiteral("* Complete Marital Status and Veteran only if Borrower is an Individual"),
        this);
    note->setObjectName(QStringLiteral("lblNote"));
    QFont f = note->font();
    f.setItalic(true);
    note->setFont(f);
    q->addWidget(note, 4, 0, 1, 2);
    q->setColumnStretch(1, 1);
    return frame;
}

// The mask is chosen on each entry from the ID type set at that moment: code T passes true, S
// passes false. A type changed while the caret is elsewhere therefore takes effect the next time
// the number is entered.
void frmBorrower::EnterIdField(QLineEdit *edit)
{
    PutIdNumberMask(edit, idType_->Code() == QLatin1String("T"));
}

// Counterpart of EnterIdField: the mask is meant to be on only while the number is being edited,
// so a hook that puts it on needs this one to take it off.
void frmBorrower::LeaveIdField(QLineEdit *edit)
{
    TakeIdNumberMask(edit);
}

// Runs from the constructor and again as the refresh step of LoadNewBorrower, when the table's row
// may have been replaced beneath the boxes. It needs fields_, so BuildForm has to come first.
void frmBorrower::LoadBorrowerScreen()
{
    fields_->Load();
}

void frmBorrower::SaveBorrowerScreen()
{
    fields_->Save();
}

void frmBorrower::OnUnload()
{
    // SaveBorrowerToList runs first, as the argument, and FinishListSave is given its result.
    FinishListSave(QStringLiteral("borrower"), SaveBorrowerToList());
    // The tool tip is held outside this screen and would stay after it; the constructor of the
    // next Borrower screen sets it again.
    SetOpenExistingToolTip(QString());
}

void frmBorrower::LoadNewBorrower()
{
    // The qv:: is needed: the bare name would find this member first and call itself without end.
    qv::LoadNewBorrower();
}

void LoadNewBorrower()
{
    // The entry is found by ChosenBorrowerKey, so the key has to be set before this runs.
    // CopySavedBorrower and the lambda are handed over as the copy and refresh steps.
    LoadChosenEntry(ChosenBorrowerKey, SavedBorrowerName(ChosenBorrowerKey),
                    QStringLiteral("Borrower Selection"),
                    QStringLiteral("No Information Will Be Inserted"), QStringLiteral("Borrower"),
                    CopySavedBorrower, [] {
                        // The screen is looked up when the callback runs, not captured beforehand.
                        // With no Borrower screen open there is nothing to refresh and the step
                        // does nothing.
                        if (frmBorrower *screen = frmBorrower::Active())
                            screen->LoadBorrowerScreen();
                    });
}

// Only describes the window to SavedListChooser, which does the work: the texts, the columns with
// the key first, the address of ChosenBorrowerKey and the function to load with. The last two
// belong together, since LoadNewBorrower reads that same key.
frmChooseBorrower::frmChooseBorrower(QWidget *parent)
    : SavedListChooser(
          {QStringLiteral("frmChooseBorrower"),
           QStringLiteral("Choose Existing Borrower"),
           QStringLiteral("ssgrdBorrower"),
           QStringLiteral("Borrower"),
           {KeyColumn(QStringLiteral("BORR_KEY")),
            TextColumn(QStringLiteral("Borrower Name"), QStringLiteral("BORR_NAME"), Qt::AlignLeft,
                       190),
            TextColumn(QStringLiteral("Address"), QStringLiteral("BORR_ADDRESS"), Qt::AlignLeft,
                       170),
            TextColumn(QStringLiteral("City"), QStringLiteral("BORR_CITY"), Qt::AlignLeft, 110),
            TextColumn(QStringLiteral("State"), QStringLiteral("BORR_STATE"), Qt::AlignCenter, 44),
            TextColumn(QStringLiteral("Zip"), QStringLiteral("BORR_ZIP"), Qt::AlignCenter, 70),
            TextColumn(QStringLiteral("Contact Name"), QStringLiteral("BORR_CONTACT_NAME"),
                       Qt::AlignLeft, 140)},
           QStringLiteral("Select This Borrower"),
           QStringLiteral("Retreive Existing Borrower Information"),
           780,
           &ChosenBorrowerKey,
           LoadNewBorrower},
          parent)
{}

void frmBorrower::openExisting()
{
    // The returned bool is not needed: with an empty list the user has already had the message.
    ChooseExistingBorrower([this](int index) { ShowChooser(index, this); });
}

bool ChooseExistingBorrower(const std::function<void(int)> &showChooser)
{
    // The section number is all that showChooser gets, so it has to be the one frmChooseBorrower
    // is registered under below.
    return ChooseExistingEntry(QStringLiteral("Borrower"),
                               QStringLiteral("No Other Borrower Information Exist in This System"),
                               kSecChooseBorrower, showChooser);
}

void RegisterBorrowerScreens()
{
    RegisterScreen(kSecBorrower,
                   [](QWidget *parent) -> QWidget * { return new frmBorrower(parent); });
    RegisterScreen(kSecChooseBorrower,
                   [](QWidget *parent) -> QWidget * { return new frmChooseBorrower(parent); });
}

} // namespace qv

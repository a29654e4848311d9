/*
 * Shows and saves the coded closing facts, the office and the civil rights analysis of the
 * project's summary row. The kCoded table drives the declaration, layout and tab order of the
 * eight combos. Saving is split into three statements: the texts and the conclusion go through
 * SaveScreen, the codes are written by a pick. The chosen conclusion decides which narrative boxes
 * are enabled, with a looser rule on activation than right after a choice.
 */
#include "screens/agency/frmagcycivilrights.h"

#include "entry/screenregistry.h"
#include "entry/choiceset.h"
#include "entry/codetextcombo.h"
#include "entry/entryassist.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/sections.h"
#include "entry/textfilter.h"
#include "screens/registration.h"

#include <iterator>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kTable = QStringLiteral("AGCY_PROJ_SUMMARY");
// These are both the stored values and the codes of the conclusion's first two choices;
// EnableForAnswer compares against them, so the three uses have to stay the same.
const QString kMajor = QStringLiteral("Y");
const QString kNoMajor = QStringLiteral("N");

// One entry describes a combo completely: its caption, its column, the number of its code list and
// its control name. The name must begin with the five letters "sscbo", because ClosingFrame cuts
// off that many to build the label's name.
struct CodedField {
    const char *caption;
    const char *column;
    int list;
    const char *name;
};
// In the order the combo statement writes them.
const CodedField kCoded[] = {
    {"Submission Code", "SUBMISSION_CODE", 19, "sscboSubmissionCode"},
    {"Race", "RACE", 20, "sscboRace"},
    {"Sex", "SEX", 21, "sscboSex"},
    {"Veteran Status", "VETERAN_STATUS", 22, "sscboVeteranStatus"},
    {"Type of Payment", "TYPE_OF_PAYMENT", 23, "sscboTypeOfPayment"},
    {"Borrower Histroy", "BORR_HISTORY", 24, "sscboBorrHistory"},
    {"Source of Funds", "SOURCE_OF_FUNDS", 16, "sscboSourceOfFunds"},
    {"Borrower Type", "BORR_TYPE", 25, "sscboBorrType"},
};
// These numbers group the fields by the statement that writes them. SaveScreen runs the first two,
// so a field given kCodeStatement is not written by it.
constexpr int kTextStatement = 1;
constexpr int kConclusionStatement = 2;
constexpr int kCodeStatement = 3; // written only when an entry is picked

QLabel *Above(const QString &name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setBuddy(buddy);
    return l;
}

} // namespace

// Ignores case and surrounding blanks, so " yes " gives "Y" and "no" gives "N". Other text, empty
// included, gives an empty string, which is the code of the Blank choice.
QString frmAGCYCivilRights::ConclusionCode(const QString &stored)
{
    const QString s = stored.trimmed();
    if (s.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ||
        s.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
        return kMajor;
    if (s.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 ||
        s.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        return kNoMajor;
    return {};
}

frmAGCYCivilRights::frmAGCYCivilRights(QWidget *parent)
    : EntryScreen(QStringLiteral("frmAGCYCivilRights"),
                  QStringLiteral("Loan Closing Report & Civil Rights Information"), parent)
{
    fields_ = new FieldSet(kTable, this);
    RegisterFields(fields_);
    fields_->save = [this] { SaveScreen(); };
    for (const CodedField &c : kCoded)
        ShowCodeAndText(
            fields_->Combo(QLatin1String(c.name),
                           {.column = QLatin1String(c.column),
                            .codeList = c.list,
                            .save = kCodeStatement,
                            .onPick = OnPick::Statement}), // a pick writes all eight coded columns
            CodeTextOrder::TextThenCode);
    // The lambda captures this and not the pointer, so office_ is read when the field is left, by
    // which time the assignment has been made.
    office_ = fields_->Line(
        "txtOfficeLocation",
        {.column = "OFFICE_LOCATION", .maxLength = 100, .save = kTextStatement, .onLeave = [this] {
             SaveFieldValue(kTable, QStringLiteral("OFFICE_LOCATION"), office_->text());
         }});
    OfferEntryAssist(
        office_, [this] { ShowEntryAssist(kTable, office_, QStringLiteral("OFFICE_LOCATION")); });
    // Kept as a local because only the layout and the tab order need it; unlike the other three
    // boxes it is not switched by the conclusion.
    MemoEdit *policy = fields_->Memo(
        "txtProposedPolicyAction",
        {.column = "PROPOSED_POLICY_ACTION", .entryAssist = true, .save = kTextStatement});
    // The onChoose handler touches the three boxes declared below and labels that AnalysisFrame
    // creates. No choice may therefore be made before both exist, which is why the stored code is
    // selected at the very end.
    conclusion_ = fields_->Choice(
        "ssoptConclusion",
        {{QStringLiteral("No Major Civil Rights Impact is Likely to Result"), kNoMajor},
         {QStringLiteral("A Major Civil Rights Impact is Likely to Result"), kMajor},
         {QStringLiteral("Blank"), QString(), true}},
        {.column = "CR_IMPACT_YN",
         .save = kConclusionStatement,
         .onChoose = [this](const QString &) { EnableForAnswer(true); }},
        Qt::Vertical);
    noMajor_ = fields_->Memo(
        "txtNoMajorCRImpact",
        {.column = "NO_MAJOR_CR_IMPACT", .entryAssist = true, .save = kTextStatement});
    majorA_ =
        fields_->Memo("txtMajorCRImpactA",
                      {.column = "MAJOR_CR_IMPACT_A", .entryAssist = true, .save = kTextStatement});
    majorB_ =
        fields_->Memo("txtMajorCRImpactB",
                      {.column = "MAJOR_CR_IMPACT_B", .entryAssist = true, .save = kTextStatement});

    QVBoxLayout *outer =
        ScreenColumn(this, QStringLiteral("Loan Closing Report & Civil Rights Information"));
    outer->addWidget(ClosingFrame());
    outer->addWidget(AnalysisFrame(policy), 1);

    // Tab order: the coded facts row by row (the first half stands in the left column), the
    // office, then the analysis from the top.
    QList<QWidget *> order;
    // Rounds up, so an odd count puts the extra entry on the left. Eight entries give 4 and the
    // order 0, 4, 1, 5, 2, 6, 3, 7; with seven, the bounds check below stops the last left entry
    // from looking for a partner.
    const int half = (int(std::size(kCoded)) + 1) / 2;
    for (int i = 0; i < half; ++i) {
        order.append(fields_->Control(QLatin1String(kCoded[i].column)));
        if (i + half < int(std::size(kCoded)))
            order.append(fields_->Control(QLatin1String(kCoded[i + half].column)));
    }
    order << office_ << policy << conclusion_ << noMajor_ << majorA_ << majorB_;
    ChainTabOrder(order);

    // Load fills the fields from the row as stored. The conclusion is then selected again through
    // ConclusionCode, because its choices know only the one-letter codes.
    const QSqlRecord row = fields_->Load();
    // Earlier files may hold "Yes" / "No"; the next save writes "Y" / "N".
    conclusion_->SelectCode(ConclusionCode(row.value(QStringLiteral("CR_IMPACT_YN")).toString()));
}

// The coded closing facts and the office.
QWidget *frmAGCYCivilRights::ClosingFrame()
{
    auto *closing = new QGroupBox(this);
    closing->setObjectName(QStringLiteral("picClosing"));
    auto *g = new QGridLayout(closing);
    FormGrid(g);
    int i = 0;
    for (const CodedField &c : kCoded) {
        // Cuts off the "sscbo" prefix, so sscboRace gets the label lblRace.
        auto *caption = Caption(QStringLiteral("lbl") + QLatin1String(c.name).mid(5),
                                QLatin1String(c.caption), this);
        // Fills the left column pair downwards, then the right one. Entry 5 goes to row 1 (5 % 4)
        // and column 2 (5 / 4 * 2), beside Race. A ninth entry would open a third pair at column
        // 4, and the tab order above would no longer match the rows.
        AddRow(g, i % 4, caption, fields_->Control(QLatin1String(c.column)), (i / 4) * 2, 1);
        ++i;
    }
    // Row 4 is the first one below the four combo rows, and the field spans the remaining three
    // columns.
    AddRow(g, 4,
           Caption(QStringLiteral("lblOfficeLocation"),
                   QStringLiteral("Office and Division or Location"), this),
           office_, 0, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return closing;
}

// Stacks each label above its box and puts the conclusion between the policy text and the boxes
// that depend on it. The labels are kept as members so that EnableForAnswer can grey them with
// their boxes. As an example of the minimum height, a line spacing of 16 and a frame of 1 give 4 *
// 16 + 2 + 8 = 74.
QWidget *frmAGCYCivilRights::AnalysisFrame(MemoEdit *policy)
{
    // The civil rights impact analysis.
    auto *analysis = new QGroupBox(QStringLiteral("Civil Rights Impact Analysis"), this);
    analysis->setObjectName(QStringLiteral("picAnalysis"));
    analysis->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    auto *a = new QVBoxLayout(analysis);
    a->setContentsMargins(12, 10, 12, 10);
    a->setSpacing(4);
    QLabel *lblPolicy = Above(QStringLiteral("lblProposedPolicyAction"),
                              QStringLiteral("Proposed Policy Action"), policy, this);
    a->addWidget(lblPolicy);
    a->addWidget(policy, 1);
    a->addWidget(conclusion_);
    lblNoMajor_ = Above(
        QStringLiteral("lblNoMajorCRImpact"),
        QStringLiteral(
            "Summarize your reasons for this conclusion.  Identify supporting information and "
            "statistical data"),
        noMajor_, this);
    a->addWidget(lblNoMajor_);
    a->addWidget(noMajor_, 1);
    lblMajorA_ = Above(
        QStringLiteral("lblMajorCRImpactA"),
        QStringLiteral(
            "Identify the group which may be adversely affected.  Summarize your reasons for this "
            "conclusion.  Identify supporting information and statistical data"),
        majorA_, this);
    a->addWidget(lblMajorA_);
    a->addWidget(majorA_, 1);
    lblMajorB_ =
        Above(QStringLiteral("lblMajorCRImpactB"),
              QStringLiteral(
                  "To minimize the potential for an adverse impact, the following alternatives or "
                  "supplemental action(s) are recommended"),
              majorB_, this);
    a->addWidget(lblMajorB_);
    a->addWidget(majorB_, 1);
    RegularTexts(analysis);
    // A narrative box keeps four lines however small the window: the screen scrolls instead of
    // squeezing the last box to a strip.
    for (MemoEdit *box : {policy, noMajor_, majorA_, majorB_})
        box->setMinimumHeight(box->fontMetrics().lineSpacing() * 4 + 2 * box->frameWidth() + 8);
    return analysis;
}

// Gives null when the column's control is not a combo box, as for the texts and the conclusion.
QComboBox *frmAGCYCivilRights::Combo(const QString &column) const
{
    return qobject_cast<QComboBox *>(fields_->Control(column));
}

// If the texts fail, the conclusion is not tried.
void frmAGCYCivilRights::SaveScreen()
{
    // The texts, then the conclusion; the coded columns are written when an entry is picked.
    if (fields_->Save(kTextStatement))
        fields_->Save(kConclusionStatement);
}

// Takes the conclusion's own enabled state as the sign of the lock. This works because
// EnableForAnswer never disables the conclusion itself; code that did so would make the screen
// look locked.
bool frmAGCYCivilRights::Locked() const
{
    return !conclusion_->isEnabled();
}

void frmAGCYCivilRights::EnableForAnswer(bool choosing)
{
    if (Locked())
        return; // the Lender lock keeps every field disabled
    const QString code = conclusion_->Code();
    const bool major = code == kMajor;
    const bool noMajor = code == kNoMajor;
    noMajor_->setEnabled(noMajor);
    lblNoMajor_->setEnabled(noMajor);
    majorA_->setEnabled(major);
    lblMajorA_->setEnabled(major);
    // The recommendations box is the one exception. With "N" or Blank it is disabled right after a
    // choice but enabled on activation; with "Y" it is enabled in both cases. The label follows
    // the same rule so that it does not look active above a disabled box.
    majorB_->setEnabled(choosing ? major : true);
    lblMajorB_->setEnabled(choosing ? major : true);
}

// Applies the looser rule, and since a reload also comes through here, it reopens the
// recommendations box whatever the answer, unless the screen is locked.
void frmAGCYCivilRights::OnActivation()
{
    EnableForAnswer(false);
}

void RegisterCivilRightsScreen()
{
    // Each call of the factory builds a new screen, whose constructor loads the row, so
    // registering alone reads nothing.
    RegisterScreen(kSecCivilRights,
                   [](QWidget *parent) -> QWidget * { return new frmAGCYCivilRights(parent); });
}

} // namespace qv

/*
 * Builds the entry screen for an applicant's competition and location answers and moves them
 * between its controls and the Project row. The constructor creates the controls through one
 * FieldSet, which ties them to their columns, then two frame builders place them beside their
 * questions, and the stored values are loaded last. Picking option A, B or C opens the details
 * that option calls for and greys the rest; activating the screen does the same for the stored
 * option without emptying a box. The frame builders read members the constructor fills, so the
 * controls must exist before either is called.
 */
#include "screens/applicant/frmcompinfo.h"

#include "entry/screenregistry.h"
#include "entry/choiceset.h"
#include "entry/entryassist.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/memofield.h"
#include "entry/sections.h"
#include "entry/textfilter.h"
#include "screens/registration.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <memory>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kTable = QStringLiteral("Project");
// The name entry assist and the attachment list know the table by.
const QString kFormTable = QStringLiteral("PROJECT");
constexpr int kAttachmentForm = 2;
constexpr int kExpansionBoxLength = 255;

// maxLines sets the height of the box as well as the line limit handed to the FieldSet, so
// changing it also changes the layout.
struct AnswerBox {
    const char *column;
    int maxLines;
    int maxLength; // 0: no limit
};
// Boxes 0-3 in the order of their columns in the save statement.
const AnswerBox kAnswers[] = {{"COMP_WITHDRAW_DESC_10B", 5, 0},
                              {"COMP_NEW_ENTRY_DESC_10C", 5, 0},
                              {"COMP_OPERATION_DESC_11B", 4, kExpansionBoxLength},
                              {"COMP_LOCATION_DESC_11B", 4, kExpansionBoxLength}};
const QString kPagesColumn = QStringLiteral("COMP_ATTACH_PAGES_11C");

QLabel *Question(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

// Holds what is typed into a box to maxLength characters of stored text (line breaks as CR LF).
// A longer stored text is shown whole: an edit may shorten it, never lengthen it.
void LimitLength(MemoEdit *box, int maxLength)
{
    // Length of the last accepted text. The lambda holds it through the shared pointer, so it
    // outlives this call and lasts as long as the connection.
    auto before = std::make_shared<qsizetype>(0);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength, before] {
        // The limit is the larger of maxLength and the last accepted length. With maxLength 255
        // and a stored text of 300, an edit down to 290 passes and 290 becomes the limit, so
        // growing back to 295 is cut to 290; from 255 down, 255 applies. While kShowingStored is
        // set, a text of any length is accepted.
        const QString stored = box->StoredText();
        const qsizetype allowed = std::max<qsizetype>(maxLength, *before);
        if (stored.size() <= allowed || box->property(kShowingStored).toBool()) {
            *before = stored.size();
            return;
        }
        // left() may cut between the CR and the LF of one line break. If a break takes characters
        // 255 and 256, the first 255 end in a lone CR, which is dropped, leaving 254.
        QString kept = stored.left(allowed);
        if (kept.endsWith(QLatin1Char('\r')))
            kept.chop(1);
        *before = kept.size();
        // SetStoredText would emit textChanged and run this handler again from inside itself.
        // Blocking the box prevents that, which is why the new length is recorded by hand above.
        const QSignalBlocker block(box);
        box->SetStoredText(kept);
        box->moveCursor(QTextCursor::End);
    });
}

} // namespace

frmCompInfo::frmCompInfo(QWidget *parent)
    : EntryScreen(QStringLiteral("frmCompInfo"), QStringLiteral("Other Company Information"),
                  parent)
{
    fields_ = new FieldSet(kTable, this);
    RegisterFields(fields_);
    // The index names the box, picks its row in kAnswers and becomes its position in answers_;
    // ApplyOption and the frame builders address the boxes by that position.
    for (int i = 0; i < 4; ++i) {
        MemoEdit *box = fields_->Memo(QStringLiteral("txtInput%1").arg(i),
                                      {.column = QString::fromLatin1(kAnswers[i].column),
                                       .entryAssist = true,
                                       .attachmentForm = kAttachmentForm,
                                       .attachmentTable = kFormTable,
                                       .maxLines = kAnswers[i].maxLines,
                                       .assistTable = kFormTable});
        // Room for the permitted lines plus 12 pixels: at a line spacing of 16, a box of 5 lines
        // is 92 pixels high.
        box->setFixedHeight(box->fontMetrics().lineSpacing() * kAnswers[i].maxLines + 12);
        if (kAnswers[i].maxLength > 0)
            LimitLength(box, kAnswers[i].maxLength);
        answers_.append(box);
    }
    // Leaving the pages box writes its value at once through SaveFieldValue, apart from the save
    // of the whole screen.
    pages_ = fields_->Line(
        "txtInput4",
        {.column = kPagesColumn, .selectAll = true, .numericKeys = true, .onLeave = [this] {
             SaveFieldValue(kFormTable, kPagesColumn, fields_->Text(kPagesColumn));
         }});
    OfferEntryAssist(pages_, [this] { ShowEntryAssist(kFormTable, pages_, kPagesColumn); });
    // ApplyOption compares the codes A, B and C. RelatedFrame finds the first button by its full
    // caption, so that text must be changed in both places.
    related_ = fields_->Choice(
        "ssoptRelated",
        {{QStringLiteral("A.   New Business Venture"), QStringLiteral("A")},
         {QStringLiteral("B.   Expansion of Applicant's Only Business Facility"),
          QStringLiteral("B")},
         {QStringLiteral(
              "C.   Applicant or Related Company With Business Facitity at Another Location"),
          QStringLiteral("C")}},
        {.column = "COMP_ITEM11_CHECK",
         .save = 2,
         .onPick = OnPick::Screen,
         .onChoose = [this](const QString &code) { ApplyOption(code, true); }},
        Qt::Vertical);

    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Other Company Information"), 6);
    outer->addWidget(CompetitionFrame());
    outer->addWidget(RelatedFrame());
    outer->addStretch(1);

    // Box 3 comes before box 2 because RelatedFrame shows the location above the operations, the
    // reverse of their column order.
    ChainTabOrder({answers_[0], answers_[1], related_, answers_[3], answers_[2], pages_});

    fields_->save = [this] { SaveCompInfoScreen(); };
    fields_->Load();
}

QWidget *frmCompInfo::CompetitionFrame()
{
    auto *fraCompetition = Frame(QStringLiteral("fraCompetition"), QString(), this);
    auto *c = new QVBoxLayout(fraCompetition);
    c->setContentsMargins(12, 8, 12, 8);
    auto *q0 = Question(
        QStringLiteral("lblInput0"),
        QStringLiteral(
            "To the best of your knowledge, has any competitor recently ceased operations or "
            "withdrawn from your market area?  Give name and reason, if known."),
        this);
    q0->setBuddy(answers_[0]);
    c->addWidget(q0);
    c->addWidget(answers_[0]);
    auto *q1 = Question(
        QStringLiteral("lblInput1"),
        QStringLiteral(
            "Are you aware of any potential new entries or planned expansions which will be "
            "competitive in your market area?  If known, describe by name and location."),
        this);
    q1->setBuddy(answers_[1]);
    c->addWidget(q1);
    c->addWidget(answers_[1]);
    return fraCompetition;
}

// The options start in column 0 and the details in column 1, so the 24-pixel minimum of column 0
// indents the details below the options. This also fills the two label lists that ApplyOption
// greys together with their boxes.
QWidget *frmCompInfo::RelatedFrame()
{
    auto *fraRelated = Frame(QStringLiteral("fraRelated"), QString(), this);
    auto *r = new QGridLayout(fraRelated);
    FormGrid(r);
    auto *note = Question(
        QStringLiteral("lblRelated"),
        QStringLiteral(
            "Applicant must check one of the options below: (Note:\"Related Company\" as used in "
            "this form means any affiliate, subsidiary, or other business enity under direct, "
            "indirect or common control with applicant.)"),
        this);
    r->addWidget(note, 0, 0, 1, 4);
    note->setBuddy(related_->Button(QStringLiteral("A.   New Business Venture")));
    r->addWidget(related_, 1, 0, 1, 4);

    // B: where the facility is and what it does.
    auto *q3 = Question(
        QStringLiteral("lblInput3"),
        QStringLiteral("This project is an expansion of an existing business facility located at:"),
        this);
    q3->setBuddy(answers_[3]);
    r->addWidget(q3, 2, 1, 1, 3);
    r->addWidget(answers_[3], 3, 1, 1, 3);
    auto *q2 = Question(QStringLiteral("lblInput2"),
                        QStringLiteral("Which carries on the following operations:"), this);
    q2->setBuddy(answers_[2]);
    r->addWidget(q2, 4, 1, 1, 3);
    r->addWidget(answers_[2], 5, 1, 1, 3);
    expansionLabels_ = {q2, q3};

    // C: the pages attached about the other locations.
    auto *p0 = new QLabel(QStringLiteral("Applicant has attached "), this);
    p0->setObjectName(QStringLiteral("lblInput4"));
    p0->setBuddy(pages_);
    auto *p1 = Question(
        QStringLiteral("lblInput4b"),
        QStringLiteral(
            "pages containing information concerning business operations conducted by the "
            "applicant or related company at other locations than the location of the proposed "
            "project."),
        this);
    p1->setBuddy(pages_);
    auto *pagesRow = new QHBoxLayout;
    pagesRow->addWidget(p0, 0, Qt::AlignTop);
    pagesRow->addWidget(Narrow(pages_, 5), 0, Qt::AlignTop);
    pagesRow->addWidget(p1, 1);
    r->addLayout(pagesRow, 6, 1, 1, 3);
    r->setColumnMinimumWidth(0, 24);
    r->setColumnStretch(3, 1);
    pagesLabels_ = {p0, p1};
    return fraRelated;
}

void frmCompInfo::SaveCompInfoScreen()
{
    fields_->Save();
}

// For B, boxes 2 and 3 open and the pages box closes; for C it is the other way round; for A all
// three close.
void frmCompInfo::ApplyOption(const QString &code, bool chosen)
{
    // Any other code, an empty one included, leaves the boxes enabled or disabled as they were and
    // clears nothing.
    if (code != QLatin1String("A") && code != QLatin1String("B") && code != QLatin1String("C"))
        return;
    const bool expansion = code == QLatin1String("B");
    const bool elsewhere = code == QLatin1String("C");
    for (MemoEdit *box : {answers_[2], answers_[3]})
        box->setEnabled(expansion);
    for (QLabel *l : expansionLabels_)
        l->setEnabled(expansion);
    pages_->setEnabled(elsewhere);
    for (QLabel *l : pagesLabels_)
        l->setEnabled(elsewhere);
    // Choosing A or B empties the pages box; the texts of the expansion boxes stay.
    if (chosen && !elsewhere)
        pages_->clear();
}

// Passing false protects the stored page count: with true, opening a project stored as A or B
// would empty the pages box although the user picked nothing.
void frmCompInfo::OnActivation()
{
    ApplyOption(related_->Code(), false);
}

void RegisterCompInfoScreen()
{
    RegisterScreen(kSecCompanyInfo,
                   [](QWidget *parent) -> QWidget * { return new frmCompInfo(parent); });
}

} // namespace qv

/*
 * Puts a fixed list of discussion topics into one TopicMemo and decides when that memo loads,
 * shows and stores its texts. The constructor builds the memo for the AGCY_PROJ_SUMMARY row and
 * loads it; each activation goes to the first topic. Both an explicit save and leaving the screen
 * end in the same Commit call. The screen keeps no text of its own, so what is written depends on
 * the topic list and its start position. RegisterMemosScreen enters a factory for the screen under
 * kSecMemos.
 */
#include "screens/agency/frmagcymemos.h"

#include "entry/screenregistry.h"
#include "entry/formlayout.h"
#include "entry/sections.h"
#include "entry/topicmemo.h"
#include "screens/registration.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// The topics in the order of the summary form. The check marks read the thirteen columns by
// position: they are the 2nd to the 14th column of AGCY_PROJ_SUMMARY.
const QList<Topic> &DiscussionTopics()
{
    // Items 11 to 22 make thirteen entries because item 20 is split into 20A and 20B. Entry i
    // belongs to column position 1 + i: "11" is entry 0 at position 1, "22" is entry 12 at
    // position 13. An entry moved or inserted without the same change in the table would tie check
    // marks to the wrong topics.
    static const QList<Topic> topics{
        {QStringLiteral("11"),
         QStringLiteral("Discuss Management's Ability, Experience, and Education"),
         QStringLiteral("MANG_ABILITY_DESC")},
        {QStringLiteral("12"),
         QStringLiteral("Discuss Community Impact of Project, Maintaining or Increasing "
                        "Employment, Area, Economics."),
         QStringLiteral("COMM_IMPACT_DESC")},
        {QStringLiteral("13"),
         QStringLiteral("Discuss Adequacy of Lender's Spreadsheet and Analysis"),
         QStringLiteral("LEND_ANAYLSIS_DESC")},
        {QStringLiteral("14"), QStringLiteral("Discuss Realism of Financial Projections"),
         QStringLiteral("FIN_PROJECTIONS_DESC")},
        {QStringLiteral("15"),
         QStringLiteral("Discuss Feasibility Study (If Applicable) or Business Plan"),
         QStringLiteral("FEAS_STUDY_DESC")},
        {QStringLiteral("16"), QStringLiteral("Discuss Collateral"),
         QStringLiteral("COLLATERAL_DESC")},
        {QStringLiteral("17"), QStringLiteral("Discuss Equity"), QStringLiteral("EQUITY_DESC")},
        {QStringLiteral("18"), QStringLiteral("Discuss Site Visit"),
         QStringLiteral("SITE_VISIT_DESC")},
        {QStringLiteral("19"),
         QStringLiteral("Discuss Borrower Repayment Ability, Coverage, Credit reports, Etc."),
         QStringLiteral("REPAYMENT_DESC")},
        {QStringLiteral("20A"), QStringLiteral("Discuss Srengths of Project"),
         QStringLiteral("STRENGTHS_DESC")},
        {QStringLiteral("20B"), QStringLiteral("Discuss Weaknesses of Project"),
         QStringLiteral("WEAKNESS_DESC")},
        {QStringLiteral("21"),
         QStringLiteral("Discuss Adequacy of Lender's Servicing Plans and Ability"),
         QStringLiteral("LEND_PLANS_DESC")},
        {QStringLiteral("22"), QStringLiteral("Recommendations"),
         QStringLiteral("RECOMMENDATION_DESC")},
    };
    return topics;
}

// Positions count from 0, so 1 is the second column.
constexpr int kFirstTopicPosition = 1; // the column after the row's first column

} // namespace

frmAGCYMemos::frmAGCYMemos(QWidget *parent)
    : EntryScreen(QStringLiteral("frmAGCYMemos"), QStringLiteral("AGCY Other Information"), parent)
{
    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Feasibility and Other Discussions"));
    // The screen is the memo's Qt parent and so deletes it; topics_ only points to it.
    topics_ = new TopicMemo(QStringLiteral("AGCY_PROJ_SUMMARY"), DiscussionTopics(),
                            kFirstTopicPosition, this);
    topics_->setObjectName(QStringLiteral("picTopics"));
    // The stretch of 1 gives the memo the spare height of the screen.
    outer->addWidget(topics_, 1);
    topics_->Load();
}

void frmAGCYMemos::SaveScreen()
{
    topics_->Commit();
}

void frmAGCYMemos::OnActivation()
{
    // Index 0 is topic "11", whichever topic was shown when the screen was last left.
    topics_->ShowTopic(0);
}

void frmAGCYMemos::OnDeactivation()
{
    // Stores the texts on the way out, so leaving without an explicit save loses nothing that
    // Commit would have written.
    topics_->Commit();
}

void RegisterMemosScreen()
{
    RegisterScreen(kSecMemos,
                   [](QWidget *parent) -> QWidget * { return new frmAGCYMemos(parent); });
}

} // namespace qv

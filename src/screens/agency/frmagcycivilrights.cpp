#include "screens/agency/frmagcycivilrights.h"

#include "entry/screenregistry.h"
#include "entry/choiceset.h"
#include "entry/entryassist.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/sections.h"
#include "entry/textfilter.h"
#include "screens/agency/analysisscreens.h"

#include <iterator>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kTable = QStringLiteral("AGCY_PROJ_SUMMARY");
const QString kMajor = QStringLiteral("Y");
const QString kNoMajor = QStringLiteral("N");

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
constexpr int kTextStatement = 1;
constexpr int kConclusionStatement = 2;
constexpr int kCodeStatement = 3; // written only when an entry is picked

// The open list shows the code text and the code number; the closed combo the text.
void ShowCodeColumn(QComboBox *combo)
{
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    if (!model)
        return;
    model->setColumnCount(2);
    for (int r = 0; r < model->rowCount(); ++r)
        model->setItem(r, 1, new QStandardItem(combo->itemData(r).toString()));
    auto *view = new QTreeView(combo);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    combo->setView(view);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    combo->setModelColumn(0);
}

QLabel *Above(const QString &name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setBuddy(buddy);
    return l;
}

} // namespace

QString frmAGCYCivilRights::ConclusionCode(const QString &stored)
{
    const QString s = stored.trimmed();
    if (s.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
        return kMajor;
    if (s.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        return kNoMajor;
    return {};
}

frmAGCYCivilRights::frmAGCYCivilRights(QWidget *parent) : EntryScreen(parent)
{
    setObjectName(QStringLiteral("frmAGCYCivilRights"));
    setWindowTitle(QStringLiteral("Loan Closing Report & Civil Rights Information"));
    fields_ = new FieldSet(kTable, this);
    RegisterFields(fields_);
    fields_->save = [this] { SaveScreen(); };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(8);
    outer->addWidget(ScreenTitle(QStringLiteral("lblTitle"), QStringLiteral("Loan Closing Report & Civil Rights Information"), this));

    // The coded closing facts and the office.
    auto *closing = new QGroupBox(this);
    closing->setObjectName(QStringLiteral("picClosing"));
    auto *g = new QGridLayout(closing);
    FormGrid(g);
    int i = 0;
    for (const CodedField &c : kCoded) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QLatin1String(c.name));
        ComboSpec declared;
        declared.column = QLatin1String(c.column);
        declared.codeList = c.list;
        declared.stores = ComboStores::CodeNumber;
        declared.save = kCodeStatement;
        declared.onPick = OnPick::Statement; // a pick writes all eight coded columns
        fields_->AddCombo(combo, declared);
        ShowCodeColumn(combo);
        auto *caption = Caption(QStringLiteral("lbl") + QLatin1String(c.name).mid(5), QLatin1String(c.caption), this);
        AddRow(g, i % 4, caption, combo, (i / 4) * 2, 1);
        ++i;
    }
    office_ = new QLineEdit(this);
    office_->setObjectName(QStringLiteral("txtOfficeLocation"));
    FieldSpec officeSpec;
    officeSpec.column = QStringLiteral("OFFICE_LOCATION");
    officeSpec.kind = kTextField;
    officeSpec.maxLength = 100;
    officeSpec.save = kTextStatement;
    officeSpec.onLeave = [this] { SaveFieldValue(kTable, QStringLiteral("OFFICE_LOCATION"), office_->text()); };
    fields_->Add(office_, officeSpec);
    office_->installEventFilter(this); // double-click: entry assist
    AddRow(g, 4, Caption(QStringLiteral("lblOfficeLocation"), QStringLiteral("Office and Division or Location"), this), office_, 0, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    outer->addWidget(closing);

    auto memo = [this](const QString &name, const QString &column) {
        auto *m = new MemoEdit(this);
        m->setObjectName(name);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        MemoSpec declared;
        declared.column = column;
        declared.entryAssist = true;
        declared.save = kTextStatement;
        fields_->AddMemo(m, declared);
        return m;
    };

    // The civil rights impact analysis.
    auto *analysis = new QGroupBox(QStringLiteral("Civil Rights Impact Analysis"), this);
    analysis->setObjectName(QStringLiteral("picAnalysis"));
    analysis->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    auto *a = new QVBoxLayout(analysis);
    a->setContentsMargins(12, 10, 12, 10);
    a->setSpacing(4);
    MemoEdit *policy = memo(QStringLiteral("txtProposedPolicyAction"), QStringLiteral("PROPOSED_POLICY_ACTION"));
    // The analysis texts use the screen's regular font (the frame's title alone is bold).
    auto regular = [](QWidget *w) {
        QFont f = w->font();
        f.setBold(false);
        w->setFont(f);
    };
    QLabel *lblPolicy = Above(QStringLiteral("lblProposedPolicyAction"), QStringLiteral("Proposed Policy Action"), policy, this);
    a->addWidget(lblPolicy);
    a->addWidget(policy, 1);
    conclusion_ = new ChoiceSet(QStringLiteral("ssoptConclusion"),
                                {{QStringLiteral("No Major Civil Rights Impact is Likely to Result"), kNoMajor},
                                 {QStringLiteral("A Major Civil Rights Impact is Likely to Result"), kMajor},
                                 {QStringLiteral("Blank"), QString(), true}},
                                Qt::Vertical, this);
    ChoiceSpec choice;
    choice.column = QStringLiteral("CR_IMPACT_YN");
    choice.save = kConclusionStatement;
    choice.onPick = OnPick::Screen;
    choice.onChoose = [this](const QString &) { EnableForAnswer(true); };
    fields_->AddChoice(conclusion_, choice);
    a->addWidget(conclusion_);
    noMajor_ = memo(QStringLiteral("txtNoMajorCRImpact"), QStringLiteral("NO_MAJOR_CR_IMPACT"));
    lblNoMajor_ = Above(QStringLiteral("lblNoMajorCRImpact"),
                        QStringLiteral("Summarize your reasons for this conclusion.  Identify supporting information and "
                                       "statistical data"),
                        noMajor_, this);
    a->addWidget(lblNoMajor_);
    a->addWidget(noMajor_, 1);
    majorA_ = memo(QStringLiteral("txtMajorCRImpactA"), QStringLiteral("MAJOR_CR_IMPACT_A"));
    lblMajorA_ = Above(QStringLiteral("lblMajorCRImpactA"),
                       QStringLiteral("Identify the group which may be adversely affected.  Summarize your reasons for this "
                                      "conclusion.  Identify supporting information and statistical data"),
                       majorA_, this);
    a->addWidget(lblMajorA_);
    a->addWidget(majorA_, 1);
    majorB_ = memo(QStringLiteral("txtMajorCRImpactB"), QStringLiteral("MAJOR_CR_IMPACT_B"));
    lblMajorB_ = Above(QStringLiteral("lblMajorCRImpactB"),
                       QStringLiteral("To minimize the potential for an adverse impact, the following alternatives or "
                                      "supplemental action(s) are recommended"),
                       majorB_, this);
    a->addWidget(lblMajorB_);
    a->addWidget(majorB_, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{lblPolicy, policy, conclusion_, lblNoMajor_, noMajor_, lblMajorA_,
                                                       majorA_, lblMajorB_, majorB_})
        regular(w);
    outer->addWidget(analysis, 1);

    // Tab order: the coded facts row by row (the first half stands in the left column), the
    // office, then the analysis from the top.
    QList<QWidget *> order;
    const int half = (int(std::size(kCoded)) + 1) / 2;
    for (int i = 0; i < half; ++i) {
        order.append(fields_->Control(QLatin1String(kCoded[i].column)));
        if (i + half < int(std::size(kCoded)))
            order.append(fields_->Control(QLatin1String(kCoded[i + half].column)));
    }
    order << office_ << policy;
    for (QWidget *b : conclusion_->findChildren<QWidget *>())
        if (b->isVisibleTo(conclusion_))
            order << b;
    order << noMajor_ << majorA_ << majorB_;
    for (int k = 1; k < order.size(); ++k)
        QWidget::setTabOrder(order[k - 1], order[k]);

    const QSqlRecord row = fields_->Load();
    // Earlier files may hold "Yes" / "No"; the next save writes "Y" / "N".
    conclusion_->SelectCode(ConclusionCode(row.value(QStringLiteral("CR_IMPACT_YN")).toString()));
}

frmAGCYCivilRights::~frmAGCYCivilRights()
{
    Unload();
    // The fields lose the focus while the window goes away: nothing of this screen runs then.
    fields_->save = nullptr;
    office_->removeEventFilter(this);
}

QComboBox *frmAGCYCivilRights::Combo(const QString &column) const
{
    return qobject_cast<QComboBox *>(fields_->Control(column));
}

void frmAGCYCivilRights::SaveScreen()
{
    // The texts, then the conclusion; the coded columns are written when an entry is picked.
    if (fields_->Save(kTextStatement))
        fields_->Save(kConclusionStatement);
}

bool frmAGCYCivilRights::Locked() const { return !conclusion_->isEnabled(); }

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
    majorB_->setEnabled(choosing ? major : true);
    lblMajorB_->setEnabled(choosing ? major : true);
}

void frmAGCYCivilRights::OnActivation() { EnableForAnswer(false); }

bool frmAGCYCivilRights::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == office_ && event->type() == QEvent::MouseButtonDblClick && office_->isEnabled()) {
        ShowEntryAssist(kTable, office_, QStringLiteral("OFFICE_LOCATION"));
        return true;
    }
    return EntryScreen::eventFilter(watched, event);
}

void RegisterCivilRightsScreen()
{
    RegisterScreen(kSecCivilRights, [](QWidget *parent) -> QWidget * { return new frmAGCYCivilRights(parent); });
}

} // namespace qv

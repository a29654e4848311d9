/*
 * Shows the result of ReviewPackage as a tree of sections and problems, and leads from a problem
 * to its field on the section's screen. Refresh fills review_ and rebuilds the tree from it; each
 * problem item carries only its index into review_.problems, so the tree and review_ must always
 * be replaced together. OpenProblem turns that index back into a problem, asks the shell for the
 * section and passes the target to FocusReviewedField, which looks through field sets first and
 * grids second. The icon and count helpers serve the tree and are also open to other screens.
 */
#include "screens/printing/frmpackagereview.h"

#include "entry/fieldset.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "entry/plaintext.h"
#include "entry/shellaccess.h"
#include "rules/sections.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

constexpr int kProblemRole =
    Qt::UserRole + 1; // the problem's index in the review (problem items only)

// Adds a plain "s" unless n is 1: "0 errors", "1 error", "3 errors". It suits only words with a
// regular plural.
QString Counted(int n, const char *singular)
{
    return QStringLiteral("%1 %2%3")
        .arg(n)
        .arg(QLatin1String(singular))
        .arg(n == 1 ? QString() : QStringLiteral("s"));
}

// Brings forward every tab page and stacked page on the way from the screen down to the widget.
void Reveal(QWidget *widget, const QWidget *screen)
{
    // Climbs one parent at a time, with child always the direct child of parent, because a stack
    // can only switch to a page of its own. The climb ends at the screen, or at a widget without a
    // parent.
    for (QWidget *child = widget, *parent = widget->parentWidget(); parent && child != screen;
         child = parent, parent = parent->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(parent)) {
            stack->setCurrentWidget(child);
            // A QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the
            // stack's parent. It is told as well, to keep its tab bar in step with the page.
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(child);
        }
    }
}

QString FirstUpper(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// A problem as the detail line and the tooltip say it: "Error: ..." (the message may carry names
// from the project).
QString ProblemText(const ReviewProblem &p)
{
    return FirstUpper(SeverityName(p.severity)) + QStringLiteral(": ") + p.message;
}

// Table names are compared without regard to case, so "Loan" and "LOAN" are the same table.
bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Finds the row by the text of the model's key column and puts focus, current cell and selection
// on it. Returns false without touching the grid when no row has the key, so the caller can try
// another grid.
bool FocusGridRow(GridView *grid, const QString &column, const QVariant &rowKey)
{
    GridModel *model = grid->Model();
    // A null key starts with row 0 and so skips the search. Any other key starts at -1, and the
    // loop stops at the first match: key 7 is compared as "7" and matches a cell reading " 7 ".
    int row = rowKey.isNull() ? 0 : -1;
    for (int r = 0; r < model->DataRowCount() && row < 0; ++r)
        if (model->Text(r, model->Def().keyColumn).trimmed() == rowKey.toString())
            row = r;
    if (row < 0)
        return false;
    int col = model->ColumnIndex(column);
    // A column that the grid does not have or hides cannot show the focus, so the first editable
    // one stands in. The lower bound of 0 below covers a grid that names no such column.
    if (col < 0 || grid->isColumnHidden(col))
        col = model->Def().firstEditableColumn;
    const QModelIndex index = model->index(row, std::max(0, col));
    // Hidden pages come forward first, since a widget on a hidden page cannot take the focus yet.
    Reveal(grid, grid->window());
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentIndex(index);
    // Selects the whole row and drops any earlier selection, however the grid itself selects on a
    // change of the current cell.
    grid->selectionModel()->select(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(index);
    return true;
}

// Wraps a long message over as many lines as it needs: the row's height is asked with the width
// the text has in its column (the tree itself asks without one, and so would keep one line).
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeView *tree) : QStyledItemDelegate(tree), tree_(tree) {}

    // Gives the style the real text width, from which it works out the number of lines. Only
    // column 0 loses room to the tree's indentation.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        int width = tree_->header()->sectionSize(index.column());
        if (index.column() == 0) {
            // Each level costs one indentation, plus one for the expand arrows of the top level. A
            // problem under its section has depth 2, so with an indentation of 20 a column of 500
            // leaves 460 for the text.
            int depth = tree_->rootIsDecorated() ? 1 : 0;
            for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
                ++depth;
            width -= depth * tree_->indentation();
        }
        // A valid rectangle: the style wraps only within one (its height plays no part).
        o.rect = QRect(0, 0, std::max(width, 1), std::max(option.rect.height(), 1));
        return QStyledItemDelegate::sizeHint(o, index);
    }

private:
    // The tree is also the delegate's parent and deletes it, so this pointer stays valid for the
    // delegate's life.
    QTreeView *tree_;
};

} // namespace

QIcon ReviewSeverityIcon(ReviewSeverity severity)
{
    switch (severity) {
    case ReviewSeverity::Error:
        return qApp->style()->standardIcon(QStyle::SP_MessageBoxCritical);
    case ReviewSeverity::Warning:
        return qApp->style()->standardIcon(QStyle::SP_MessageBoxWarning);
    case ReviewSeverity::Notice:
        return qApp->style()->standardIcon(QStyle::SP_MessageBoxInformation);
    }
    return {};
}

QIcon ReviewWorstIcon(const PackageReview &review)
{
    // Runs from worst to mildest, so the first severity with a count decides the icon.
    for (ReviewSeverity s :
         {ReviewSeverity::Error, ReviewSeverity::Warning, ReviewSeverity::Notice})
        if (review.Count(s))
            return ReviewSeverityIcon(s);
    return {};
}

// Errors and warnings are named even at zero, as in "0 errors, 2 warnings"; notices are added only
// when there are some. Refresh uses it for the whole review and for the part of one section.
QString ReviewCountsText(const PackageReview &review)
{
    QString text = Counted(review.Count(ReviewSeverity::Error), "error") + QStringLiteral(", ") +
                   Counted(review.Count(ReviewSeverity::Warning), "warning");
    if (const int notices = review.Count(ReviewSeverity::Notice))
        text += QStringLiteral(", ") + Counted(notices, "notice");
    return text;
}

bool FocusReviewedField(QWidget *screen, const QString &table, const QString &column,
                        const QVariant &rowKey)
{
    if (!screen)
        return false;
    // A row key points at a list row, so the single fields are searched only without one. A field
    // set of the right table that lacks the column does not end the search; the next set is tried,
    // and after them the grids.
    if (rowKey.isNull())
        for (FieldSet *set : screen->findChildren<FieldSet *>())
            if (SameName(set->Table(), table))
                if (QWidget *control = set->Control(column)) {
                    Reveal(control, screen);
                    control->setFocus(Qt::OtherFocusReason);
                    return true;
                }
    for (GridView *grid : screen->findChildren<GridView *>())
        if (SameName(grid->Model()->Def().table, table) && FocusGridRow(grid, column, rowKey))
            return true;
    return false;
}

PackageReviewWindow::PackageReviewWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPackageReview"));
    setWindowTitle(QStringLiteral("Package Review"));
    setModal(false);
    resize(820, 480);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("lblSummary"));
    summary_->setTextFormat(Qt::PlainText);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("tvwProblems"));
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({QStringLiteral("Problem"), QStringLiteral("Field")});
    // A long message wraps in its row, follows the width of the window, and is shown whole
    // under the list and on the row's tooltip too.
    tree_->setWordWrap(true);
    // With uniform heights the tree would measure one row and use its height for all, which would
    // cut off wrapped messages.
    tree_->setUniformRowHeights(false);
    tree_->setTextElideMode(Qt::ElideNone);
    tree_->setItemDelegate(new WrappingDelegate(tree_));
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The spare width belongs to column 0, where the messages are, and not to the last column.
    tree_->header()->setStretchLastSection(false);
    // The list itself, not the window: the header also resizes while the window is taken down.
    QTreeWidget *tree = tree_;
    connect(tree_->header(), &QHeaderView::sectionResized, tree_, [tree](int section) {
        if (section == 0)
            tree->doItemsLayout(); // the rows' heights follow the new width
    });
    connect(tree_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { OpenProblem(item); });
    // The current problem, whole, under the list.
    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("lblDetail"));
    detail_->setTextFormat(Qt::PlainText);
    detail_->setWordWrap(true);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detail_->setMinimumHeight(detail_->fontMetrics().lineSpacing() * 3);
    detail_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        const int index = item ? item->data(0, kProblemRole).toInt(nullptr) : -1;
        // Section rows have no value under this role, and an invalid value converts to 0. Without
        // the isValid test a section row would show the text of the first problem. The range test
        // keeps an index within the current review_.
        const bool problem = item && item->data(0, kProblemRole).isValid() && index >= 0 &&
                             index < review_.problems.size();
        detail_->setText(problem ? ProblemText(review_.problems[index]) : QString());
    });

    auto *refresh = new QPushButton(QStringLiteral("&Refresh"), this);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    connect(refresh, &QPushButton::clicked, this, &PackageReviewWindow::Refresh);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Enter belongs to the tree (it opens the problem), not to a default button.
    refresh->setAutoDefault(false);
    close->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(summary_, 1);
    buttons->addWidget(refresh);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addWidget(detail_);
    layout->addLayout(buttons);

    // Runs once all widgets exist, since Refresh writes to the tree and both labels. Nobody can be
    // connected to refreshed at this point, so whoever creates the window must fetch the first
    // counts in another way.
    Refresh();
}

void PackageReviewWindow::Refresh()
{
    // What is typed on the screen in front counts too.
    if (ShellAccess *shell = InstalledShell())
        shell->CommitPendingEdits();
    review_ = ReviewPackage();
    tree_->clear();
    detail_->clear();
    QTreeWidgetItem *group = nullptr;
    int groupSection = -1;
    for (int i = 0; i < review_.problems.size(); ++i) {
        const ReviewProblem &p = review_.problems[i];
        // A new group starts whenever the section differs from the one before, so the problems
        // must arrive ordered by section. Sections 4, 4, 6 give two groups, while 4, 6, 4 would
        // give three.
        if (!group || p.section != groupSection) {
            group = new QTreeWidgetItem(tree_);
            groupSection = p.section;
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            // Spanning and expanding are settings of the view, so they take effect only on an item
            // that is already in the tree, as this one is from its construction.
            group->setFirstColumnSpanned(true);
            group->setExpanded(true);
        }
        auto *item = new QTreeWidgetItem(group);
        item->setIcon(0, ReviewSeverityIcon(p.severity));
        item->setText(0, p.message);
        // The icon's meaning in words for a screen reader: "Error: …".
        item->setData(0, Qt::AccessibleTextRole, ProblemText(p));
        item->setToolTip(0, PlainToolTip(ProblemText(p)));
        item->setText(1, p.FieldName());
        item->setData(0, kProblemRole, i);
    }
    // The section rows name their counts.
    for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
        QTreeWidgetItem *item = tree_->topLevelItem(g);
        // Gathers the group's problems into a small review of their own, so that the same count
        // and icon functions serve it. The list is never empty, because a group is created only
        // together with its first problem.
        PackageReview part;
        for (int c = 0; c < item->childCount(); ++c)
            part.problems.append(review_.problems[item->child(c)->data(0, kProblemRole).toInt()]);
        item->setText(0, QStringLiteral("%1 (%2)").arg(SectionTitle(part.problems.first().section),
                                                       ReviewCountsText(part)));
        item->setIcon(0, ReviewWorstIcon(part));
    }
    QString summary = review_.problems.isEmpty() ? QStringLiteral("No problems found.")
                                                 : ReviewCountsText(review_);
    // Only the first read error is quoted. It is added even when no problems were found, since
    // that result may then be incomplete.
    if (!review_.readErrors.isEmpty())
        summary += QStringLiteral("  Some values could not be read: ") + review_.readErrors.first();
    summary_->setText(summary);
    // Sent last, when the tree and review_ already agree, so a receiver may read either.
    emit refreshed(review_.Count(ReviewSeverity::Error), review_.Count(ReviewSeverity::Warning));
}

void PackageReviewWindow::OpenProblem(const QTreeWidgetItem *item)
{
    if (!item || !item->data(0, kProblemRole).isValid())
        return; // a section row
    const int index = item->data(0, kProblemRole).toInt();
    if (index < 0 || index >= review_.problems.size())
        return;
    // A copy and not a reference, which would dangle if opening the section led to a Refresh that
    // replaces review_.
    const ReviewProblem p = review_.problems[index];
    ShellAccess *shell = InstalledShell();
    if (!shell)
        return;
    shell->RequestSection(p.section);
    // The dispatcher may refuse (a section this user may not open); then nothing is focused.
    QWidget *screen = shell->ActiveScreenIndex() == p.section ? shell->ActiveScreen() : nullptr;
    if (!screen)
        return;
    // This window is the active one at this point, and the focus set next is of use only in the
    // active window.
    screen->window()->activateWindow();
    // The result is not needed: if the screen has no such control, the section is simply left
    // open.
    FocusReviewedField(screen, p.table, p.column, p.rowKey);
}

PackageReviewWindow *ShowPackageReview(QWidget *parent)
{
    // The pointer turns null by itself when the window is destroyed. As closing deletes the
    // window, the next call after a close builds a new one.
    static QPointer<PackageReviewWindow> window;
    if (!window) {
        // The constructor already reviews the project, so Refresh is called only for a window that
        // was open before. The parent matters only on creation.
        window = new PackageReviewWindow(parent ? parent->window() : nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        window->Refresh();
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace qv

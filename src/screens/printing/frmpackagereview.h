#pragma once
// The "Package Review" window: the problems the package review finds (store/packagereview.h),
// grouped by section with their counts and severity icons. Double-click or Enter on a problem
// opens its section through the dispatcher and puts the focus on the field or the grid row;
// "Refresh" reviews the project again. Never modal: it does not stand in the way of printing.
#include "project/packagereview.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class PackageReviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PackageReviewWindow(QWidget *parent = nullptr);

    QTreeWidget *Tree() const { return tree_; }
    const PackageReview &Review() const { return review_; }
    // Reviews the working database again and shows the result.
    void Refresh();
    // Opens the problem's section and focuses its field (the problem item of the tree).
    void OpenProblem(const QTreeWidgetItem *item);

signals:
    void refreshed(int errors, int warnings);

private:
    QTreeWidget *tree_ = nullptr;
    QLabel *summary_ = nullptr;
    QLabel *detail_ = nullptr; // the whole message of the current problem
    PackageReview review_;
};

// The one review window: created on first use (a child of parent's window), refreshed and brought
// to the front.
PackageReviewWindow *ShowPackageReview(QWidget *parent);

// The standard icon of a severity (critical, warning, information).
QIcon ReviewSeverityIcon(ReviewSeverity severity);
// The icon of the worst severity found; none when nothing was found.
QIcon ReviewWorstIcon(const PackageReview &review);

// "3 errors, 1 warning" (counts of errors and warnings, notices named only when there are some).
QString ReviewCountsText(const PackageReview &review);

// Puts the focus on the control of table.column on a section screen: a bound field of a field set
// or, for a list row (rowKey not Null), the row of a grid of that table whose key matches (the
// first row of the grid when no key is given and the table has no field). Tab pages that hide
// the control are brought forward. False when the screen shows no such control.
bool FocusReviewedField(QWidget *screen, const QString &table, const QString &column,
                        const QVariant &rowKey);

} // namespace qv

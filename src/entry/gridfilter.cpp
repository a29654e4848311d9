// Finding and ordering the rows of a read-only grid (the choose lists of the saved borrowers and
// lenders, which may hold tens of thousands of entries) without reading them again.
#include "entry/gridmodel.h"

#include <algorithm>
#include <numeric>

namespace qv {

namespace {

// Numbers by value, texts letter case aside; a number comes before a text.
bool Before(const QString &a, const QString &b)
{
    bool numberA = false, numberB = false;
    const double x = a.toDouble(&numberA), y = b.toDouble(&numberB);
    if (numberA && numberB)
        return x < y;
    if (numberA != numberB)
        return numberA;
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

void GridModel::KeepLoadedRows()
{
    loaded_ = rows_;
    haystacks_.clear();
    haystacks_.reserve(loaded_.size());
    for (const QStringList &row : loaded_)
        haystacks_.append(row.join(QChar(0x1f)).toLower());
    rows_ = ShownRows();
}

QList<QStringList> GridModel::ShownRows() const
{
    const QString needle = match_.trimmed().toLower();
    QList<int> shown;
    shown.reserve(loaded_.size());
    for (int i = 0; i < loaded_.size(); ++i)
        if (needle.isEmpty() || haystacks_[i].contains(needle))
            shown.append(i);
    if (orderColumn_ >= 0 && orderColumn_ < def_.columns.size()) {
        const int c = orderColumn_;
        std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
            return order_ == Qt::AscendingOrder ? Before(loaded_[a][c], loaded_[b][c])
                                                : Before(loaded_[b][c], loaded_[a][c]);
        });
    }
    QList<QStringList> out;
    out.reserve(shown.size());
    for (int i : shown)
        out.append(loaded_[i]);
    return out;
}

void GridModel::ShowMatching(const QString &text)
{
    if (!def_.readOnly || text == match_)
        return;
    beginResetModel();
    match_ = text;
    rows_ = ShownRows();
    endResetModel();
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    if (!def_.readOnly)
        return;
    beginResetModel();
    orderColumn_ = column;
    order_ = order;
    rows_ = ShownRows();
    endResetModel();
}

} // namespace qv

/*
 * Renumbers the sheets of laid-out pages by rewriting label text already placed on them.
 * ParseLabel reads number and count from a page's label, SameSheetNumbering uses it to tell which
 * reports count together, and NumberSheets makes two passes: one counts the continuation sheets,
 * the next writes the new labels through SetLabel. A report whose label does not read "Page n of
 * m" is passed over in both.
 */
#include "printing/sheetnumbers.h"

#include <QRegularExpression>

#include <optional>

namespace qv {

namespace {

struct PageLabel {
    int number = 0;
    int count = 0;
};

std::optional<PageLabel> ParseLabel(const QString &label)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*Page\\s+(\\d+)\\s+of\\s+(\\d+)\\s*$"));
    const QRegularExpressionMatch m = pattern.match(label);
    if (!m.hasMatch())
        return std::nullopt;
    return PageLabel{m.captured(1).toInt(), m.captured(2).toInt()};
}

void SetLabel(LaidOutPage &page, const QString &text)
{
    for (int i : page.labelOps)
        if (i >= 0 && i < page.ops.size())
            page.ops[i].text = text;
}

} // namespace

bool SameSheetNumbering(const LaidOutReport &a, const LaidOutReport &b)
{
    const auto la = ParseLabel(a.pageLabel), lb = ParseLabel(b.pageLabel);
    return la && lb && la->count == lb->count && a.form == b.form;
}

void NumberSheets(const QList<LaidOutReport *> &reports)
{
    int extra = 0;
    for (const LaidOutReport *r : reports)
        if (ParseLabel(r->pageLabel))
            extra += std::max<int>(0, int(r->pages.size()) - 1);
    if (extra == 0)
        return;
    // Continuation sheets met so far. With "Page 1 of 2" on two sheets and "Page 2 of 2" on one,
    // extra is 1, and the sheets read "Page 1 of 3", "Page 2 of 3 (continues page 1)" and "Page 3
    // of 3".
    int shift = 0;
    for (LaidOutReport *r : reports) {
        const auto label = ParseLabel(r->pageLabel);
        if (!label)
            continue;
        const int total = label->count + extra;
        const int first = label->number + shift;
        for (qsizetype s = 0; s < r->pages.size(); ++s)
            SetLabel(r->pages[s], s == 0 ? QStringLiteral("Page %1 of %2").arg(first).arg(total)
                                         : QStringLiteral("Page %1 of %2 (continues page %3)")
                                               .arg(first + s)
                                               .arg(total)
                                               .arg(first));
        shift += int(r->pages.size()) - 1;
    }
}

} // namespace qv

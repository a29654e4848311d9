#pragma once
// The page labels of a form as printed: a page longer than one sheet continues on further
// sheets, and every sheet of the form counts. The consecutive pages of one form that carry
// labels "Page n of m" (same form, same m) are numbered together: a page's first sheet keeps its
// number, shifted by the continuation sheets before it, a continuation sheet says which page it
// continues, and the count includes every continuation sheet ("Page 6 of 6 (continues page 5)").
// Other labels ("Attachment") keep the engine's "(continued)".
#include "printing/reportengine.h"

#include <QList>

namespace qv {

// True when both laid-out pages belong to the same numbered form (their sheets count together).
bool SameSheetNumbering(const LaidOutReport &a, const LaidOutReport &b);

// Rewrites the page labels of consecutive pages of one form (all SameSheetNumbering the first).
void NumberSheets(const QList<LaidOutReport *> &reports);

} // namespace qv

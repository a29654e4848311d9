#pragma once
// A multi-line text box of a screen, declared once: which column it shows, whether entry assist
// keeps its texts, and whether it may overflow into an attachment page. Wiring it runs, in order,
// on entering: the attachment's full text (or the field's focus colours); on leaving: the entry-
// assist memory, the attachment state, then the screen's save; on double-click: entry assist.
#include <QString>
#include <functional>

namespace qv {

class MemoEdit;

// Set (true) on a memo box while a screen gives it its stored text: no typing, so a screen's own
// length limit leaves that text whole.
inline constexpr const char *kShowingStored = "qvShowingStored";

struct MemoFieldDecl {
    QString table;  // the screen's table, as entry assist names it ("Loan")
    QString column; // the box's column
    bool entryAssist = false;
    int attachmentForm = 0;  // 0: no attachment; else the form number of X_descLst
    QString attachmentTable; // the table name X_descLst registers ("LOAN")
    int maxLines = 0;        // lines the form's box holds
};

void WireMemoField(MemoEdit *box, const MemoFieldDecl &fieldSpec, std::function<void()> save);

} // namespace qv

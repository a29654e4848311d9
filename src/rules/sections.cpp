/*
 * Holds the main-menu captions and makes plain titles from them. A caption's place in the array is
 * its section index, so the order must stay in step with the Section values 0 to 21.
 */
#include "rules/sections.h"

namespace qv {

const char *const kSectionCaptions[22] = {
    "            Lender          Information",
    "Proposed Funding",
    "Equity && Collateral Info",
    "Proposed Financing",
    "General Loan Info",
    "          Borrower         Information",
    "Debts && Receivable Info",
    "General Project Info",
    "Key People && Service Fees",
    "Environmental Info",
    "Product && Services Info",
    "Occupation and Competition Info",
    "Other Company Info",
    "Project Summary Basic Information",
    "  Collateral && Note Information",
    "    Conditional    Commitment",
    "Funding / Source Of Funding",
    "          Feasibility and          Other Discussions",
    " Certificate Of Incumbency",
    "           Loan Closing          Civil Rights Impact",
    "       Equity Analysis                       ",
    "   Repayment Analysis                       ",
};

QString SectionTitle(int index)
{
    // The range test guards the array access. Index 14 turns "  Collateral && Note Information"
    // into "Collateral & Note Information".
    if (index >= 0 && index < 22)
        return QString::fromLatin1(kSectionCaptions[index])
            .replace(QLatin1String("&&"), QLatin1String("&"))
            .simplified();
    if (index == kSecPrint)
        return QStringLiteral("Print");
    // Indexes without a caption still get a text: the main menu, 31, gives "Section 31".
    return QStringLiteral("Section %1").arg(index);
}

} // namespace qv

#pragma once
// The section indexes of the screen dispatcher: 0-21 the main-menu sections (the button of the
// main menu with the same index opens them), 30 the print screen, 31 the main menu, 32 and 33 the
// two choose lists. Kept in the store so that what the store reports (the package review) names
// its sections by the same numbers the screens use.
#include <QString>

namespace qv {

enum Section : int {
    kSecLender = 0,
    kSecProposedFunding = 1, // the funding screen without the agency lock
    kSecEquityCollateral = 2,
    kSecFinancing = 3,
    kSecLoanInfo = 4,
    kSecBorrower = 5,
    kSecDebts = 6,
    kSecProject = 7,
    kSecServices = 8,
    kSecEnvironment = 9,
    kSecProducts = 10,       // only when the project needs the market sections
    kSecOccupations = 11,    // only when the project needs the market sections
    kSecCompanyInfo = 12,    // only when the project needs the market sections
    kSecProjectSummary = 13, // 13-21: the agency's sections, read-only for a Lender
    kSecAgencyCollateral = 14,
    kSecConditions = 15,
    kSecAgencyFunding = 16,
    kSecMemos = 17,
    kSecCertificate = 18,
    kSecCivilRights = 19,
    kSecEquityAnalysis = 20,
    kSecRepayment = 21,
    kSecPrint = 30,
    kSecMainMenu = 31,
    kSecChooseBorrower = 32,
    kSecChooseLender = 33,
};

inline constexpr bool IsAgencySection(int index)
{
    return index >= kSecProjectSummary && index <= kSecRepayment;
}
inline constexpr bool IsMarketSection(int index)
{
    return index >= kSecProducts && index <= kSecCompanyInfo;
}

// The captions of the main-menu buttons 0-21 as stored ("&&" shows "&"; runs of blanks only wrap
// words).
extern const char *const kSectionCaptions[22];
// A section's caption as plain text: "&&" read as "&", trimmed, every run of blanks one blank
// ("Equity & Collateral Info"); the print screen is "Print"; other indexes "Section N".
QString SectionTitle(int index);

} // namespace qv

#pragma once
// The loan amount offered where a screen's own is empty: the same figure is typed on several
// screens (General Project Info, Proposed Funding, Proposed Financing, the Project Summary). On
// entering an empty loan-amount field, its placeholder names the amount another screen already
// holds and where ("F4: $1,850,000.00 from Proposed Financing"); F4 types it into the field,
// where it is checked and saved like any typing. Nothing is ever filled in without the key.
#include <QString>
#include <optional>

class QLineEdit;

namespace qv {

struct AmountOffer {
    double amount = 0;
    QString from; // the screen that holds it
};

// The first loan amount the project holds outside ownSection (the order of the package review's
// loan-amount rule); none when no other screen holds one.
std::optional<AmountOffer> LoanAmountOffer(int ownSection);

// The offer's hint, as the empty field shows it.
QString AmountOfferText(const AmountOffer &offer);

// Makes field offer the loan amount of another screen while it is empty and editable.
void OfferLoanAmount(QLineEdit *field, int ownSection);

} // namespace qv

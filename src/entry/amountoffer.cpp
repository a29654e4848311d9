/*
 * Offers a loan amount held by another section as a hint in an empty field and types it in on F4.
 * An event filter on the field looks up the offer when focus enters, keeps it while the focus
 * stays, and drops it on leaving or once taken. The lookup walks the loan-amount places in their
 * given order and skips the field's own section.
 */
#include "entry/amountoffer.h"

#include "rules/format.h"
#include "project/packagereview.h"
#include "rules/sections.h"
#include "rules/values.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace qv {
namespace {

constexpr int kTakeKey = Qt::Key_F4;

// Watches one field: the hint on entering it while it is empty, the key that takes the amount.
class OfferWatcher : public QObject {
public:
    // The field is the parent, so the watcher is deleted together with it.
    OfferWatcher(QLineEdit *field, int ownSection)
        : QObject(field), field_(field), ownSection_(ownSection)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != field_)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            // Looked up once per entry; a field that is filled, read-only or disabled gets no
            // offer and its placeholder is cleared.
            offer_ = Open() ? LoanAmountOffer(ownSection_) : std::nullopt;
            field_->setPlaceholderText(offer_ ? AmountOfferText(*offer_) : QString());
            break;
        case QEvent::FocusOut:
            offer_.reset();
            field_->setPlaceholderText(QString());
            break;
        case QEvent::KeyPress:
            // Open is asked again because text may have been typed since the focus came. Without
            // an offer, F4 goes on to the field.
            if (static_cast<QKeyEvent *>(event)->key() == kTakeKey && offer_ && Open()) {
                // Typed, so the field's own checks, its save and the undo step follow.
                field_->insert(PlainNumberText(offer_->amount));
                field_->setPlaceholderText(QString());
                offer_.reset();
                return true;
            }
            break;
        default:
            break;
        }
        // The field still handles the focus events and every other key itself.
        return false;
    }

private:
    bool Open() const
    {
        return field_->text().trimmed().isEmpty() && !field_->isReadOnly() && field_->isEnabled();
    }

    QLineEdit *field_;
    int ownSection_;
    std::optional<AmountOffer> offer_;
};

} // namespace

std::optional<AmountOffer> LoanAmountOffer(int ownSection)
{
    for (const LoanAmountPlace &place : LoanAmountPlaces())
        if (place.section != ownSection)
            return AmountOffer{place.amount, SectionTitle(place.section)};
    return std::nullopt;
}

QString AmountOfferText(const AmountOffer &offer)
{
    return QStringLiteral("F4: %1 from %2")
        .arg(FormatNumber(offer.amount, kMoneyFormat), offer.from);
}

void OfferLoanAmount(QLineEdit *field, int ownSection)
{
    field->installEventFilter(new OfferWatcher(field, ownSection));
}

} // namespace qv

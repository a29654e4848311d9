/*
 * Turns a term into a payment count and a rate into a monthly float, then derives factor, payment
 * and text. A missing count or factor ends the chain with no payment.
 */
#include "rules/financecalc.h"

#include "rules/collateralcalc.h"
#include "rules/format.h"

#include <cmath>
#include <limits>

namespace qv {

float MonthlyRate(double annualRate, double dayBasis)
{
    float rate = static_cast<float>(annualRate);
    // Exactly 1 is not divided: it means 100 %.
    if (rate > 1.0f)
        rate = rate / 100.0f;
    if (dayBasis == 360)
        return rate / 12.0f;
    if (dayBasis == 365)
        return rate / 365.0f * 30.0f;
    return 0.0f;
}

std::optional<int> PaymentCount(double termYears)
{
    const double n = RoundHalfEven(termYears * 12);
    // Negative counts within range pass here and are refused by PaymentFactor.
    if (!std::isfinite(n) || n < std::numeric_limits<qint16>::min() ||
        n > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<int>(n);
}

std::optional<double> PaymentFactor(float monthlyRate, int payments)
{
    // Written as a negation so that a NaN rate is refused too.
    if (!(monthlyRate > 0.0f) || payments <= 0)
        return std::nullopt;
    const double r = monthlyRate; // the float's own value, the power taken in double
    const double f = r / (1.0 - std::pow(1.0 + r, -double(payments)));
    // The step up is unconditional. At 6 % on 360 days over 360 payments, f is about 0.0059955,
    // cut to 0.00599 and raised to 0.00600.
    return (std::trunc(f * 100000.0) + 1.0) / 100000.0;
}

std::optional<double> RulePayment(double amount, double annualRate, double dayBasis, int payments)
{
    const std::optional<double> factor = PaymentFactor(MonthlyRate(annualRate, dayBasis), payments);
    if (!factor)
        return std::nullopt;
    return *factor * amount;
}

QString MonthlyPaymentText(double amount, double annualRate, double dayBasis, double termYears)
{
    const std::optional<int> n = PaymentCount(termYears);
    if (!n)
        return {};
    const std::optional<double> payment = RulePayment(amount, annualRate, dayBasis, *n);
    if (!payment)
        return {};
    // The formatter rounds the decimal result: 0.465 shows as 0.47.
    return FormatNumber(*payment, QStringLiteral("###.##"));
}

} // namespace qv

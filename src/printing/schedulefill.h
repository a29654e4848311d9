#pragma once
// The printed amortization schedules: TRANS_SCHEDULE (code database) filled with the lines of
// one or more schedules as "schedule.rpt" prints them — each payment, a subtotal per loan year,
// the totals — amounts and dates formatted, each line carrying its loan's title, terms and notes
// (the page breaks at each new loan and repeats them at the top of every page).
#include "project/schedules.h"

#include <QList>
#include <QString>

namespace qv {

// The schedules the form prints: every proposed loan with a monthly payment of its own.
QList<LoanSchedule> PrintedSchedules(QString *error = nullptr);

// Fills TRANS_SCHEDULE with the lines of these schedules (those without a schedule are left out),
// through the print connection. Returns an error text, empty on success.
QString FillTransSchedule(const QList<LoanSchedule> &loans);
// The fill of "schedule.rpt" in a print run: PrintedSchedules.
QString FillTransSchedules();

} // namespace qv

#pragma once
// The transfer fills: just before a page prints, the one-row TRANS_ tables of the code database
// that the page reads are filled from the project's rows, lists cut to the form's lines, dates
// formatted and yes/no answers turned into box marks. A list longer than its form's lines puts
// the notice into its first line and queues an attachment page listing every row. Every fill
// writes through the print connection with bound values and returns an error text, empty on
// success.
#include <QString>

namespace qv {

inline constexpr const char *kSeeAttachment = "SEE ATTACHMENT FOR A COMPLETE LIST";

QString FillTransLenderPrevLoans();
QString FillTransLoanDebt();
QString FillTransLoanTerm();
QString FillTransProductComp();
QString FillTransProjRelation();
QString FillTransProduct(const QString &type);    // "P" products, "O" occupations
QString FillTransProjMgmt(const QString &kind);   // "Key" key people, "Life" life insurance
QString FillTransServiceFee(const QString &type); // "B" professional services, "L" lender fees
QString FillTransCollateral();
QString FillTransLoanUse();
QString FillTransAgcyNotes();
QString FillTransProductArea();
QString FillTransEnvInfo();
// The certificate of incumbency; does nothing when no flag is set, else fills TRANS_COI and
// queues "6150-7.rpt".
QString FillTransCoi(bool forLoanNoteGuarantee, bool forLendersAgreement, bool forAssignment);

} // namespace qv

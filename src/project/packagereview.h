#pragma once
// The package review: what is missing or inconsistent in the open project before its forms go
// out. A table of rules, each with an identifier and a severity; each problem names the section
// that shows the value, the table and column (and the row key of a list row) and says in plain
// words which values it compared. Reads the working database (and the attachment registry of the
// code database); writes nothing and shows no window.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace qv {

enum class ReviewSeverity { Error, Warning, Notice };

// "error", "warning", "notice".
QString SeverityName(ReviewSeverity severity);

struct ReviewProblem {
    QString rule; // the rule's identifier ("loan-amount")
    ReviewSeverity severity = ReviewSeverity::Error;
    int section = 0; // the section index of the screen that shows the value
    QString table;   // the working table
    QString column;  // its column
    QVariant rowKey; // list rows: the row key; Null for single-row tables
    QString message;

    // "Table.COLUMN", with "[key]" after the table for a list row ("Loan_Term[2].LOAN_AMOUNT").
    QString FieldName() const;
};

class ReviewRun;

struct ReviewRule {
    QString id;
    ReviewSeverity severity = ReviewSeverity::Error;
    std::function<void(ReviewRun &)> check;
};

// Every rule, in the order they run.
const QList<ReviewRule> &ReviewRules();

struct PackageReview {
    QList<ReviewProblem> problems; // sorted by section; within a section in rule order
    QStringList readErrors;        // queries that failed (the review of those values is missing)
    int Count(ReviewSeverity severity) const;
    // True when there is an error or a warning (notices alone do not count).
    bool NeedsAttention() const;
};

// Runs every rule on the working database.
PackageReview ReviewPackage();

// Where the project holds the guaranteed loan amount: General Project Info, the "AGCY Guaranteed
// Loan" column total of Proposed Funding, the guaranteed loans of Proposed Financing, the Project
// Summary; places left empty (or 0) are left out. The loan-amount rule compares them; a screen
// offers one where its own is empty.
struct LoanAmountPlace {
    int section;
    QString table;
    QString column;
    QVariant rowKey;
    QString name; // "the projected loan amount (General Project Info)"
    double amount;
};
QList<LoanAmountPlace> LoanAmountPlaces();

// What a rule's check uses: reading the working database and reporting problems.
class ReviewRun {
public:
    explicit ReviewRun(const ReviewRule &rule) : rule_(rule) {}
    void Report(int section, const QString &table, const QString &column, const QString &message,
                const QVariant &rowKey = {});
    const QList<ReviewProblem> &Problems() const { return problems_; }
    QStringList readErrors;

private:
    const ReviewRule &rule_;
    QList<ReviewProblem> problems_;
};

// One line of the command line's output: severity, section caption, field and message separated
// by tabs (tabs and line breaks inside the message become blanks).
QString ReviewLine(const ReviewProblem &problem);

} // namespace qv

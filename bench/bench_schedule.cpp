// Benchmarks of the amortization schedules:
// - a 30-year schedule (360 payments) from the row to the first paint of its window, against a
//   plain dialog with one label (goal: at most 16 ms);
// - "--forms all,schedule" of a project with ten proposed loans against "--forms all" of the
//   same project (goal: the schedules add at most 20 %).
//   bench_schedule [--rounds N]
#include "pdfpages.h"
#include "plainpages.h"
#include "figure.h"
#include "printing/printrun.h"
#include "screens/applicant/frmschedule.h"
#include "rules/values.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// Milliseconds from make() to the first paint of the window it returns (deleted afterwards).
template <typename Make>
double TimeToPaint(Make make)
{
    struct PaintSpy : QObject {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } spy;
    QElapsedTimer t;
    t.start();
    QWidget *w = make();
    w->installEventFilter(&spy);
    w->show();
    while (!spy.painted && t.elapsed() < 5000)
        QCoreApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    delete w;
    QCoreApplication::processEvents();
    return ms;
}

qv::RowTexts ThirtyYearLoan()
{
    return {{QStringLiteral("LOAN_DESC"), QStringLiteral("Guaranteed term loan")},
            {QStringLiteral("LOAN_AMOUNT"), QStringLiteral("300000")},
            {QStringLiteral("LOAN_INTEREST"), QStringLiteral("0.05")},
            {QStringLiteral("INTEREST_DAYS"), QStringLiteral("365")},
            {QStringLiteral("LOAN_TERM"), QStringLiteral("30")},
            {QStringLiteral("FIRST_PAYMENT_DATE"), QStringLiteral("2003-01-01")}};
}

// The sample project with its proposed loans replaced by ten loans of 10 to 30 years, each with
// its monthly payment.
QString TenLoanProject(const QString &sample, const QString &folder)
{
    QFile in(sample);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray out;
    for (const QByteArray &line : in.readAll().split('\n'))
        if (!line.startsWith("Loan_Term\t") && !line.trimmed().isEmpty())
            out += line.trimmed() + "\r\n";
    for (int k = 1; k <= 10; ++k) {
        const int years = 10 + (k % 5) * 5;
        const double amount = 100000.0 * k;
        auto add = [&](const char *column, const QString &value) {
            out += QStringLiteral("Loan_Term\t%1\t%2\t%3\r\n")
                       .arg(QLatin1String(column))
                       .arg(k)
                       .arg(value)
                       .toLatin1();
        };
        add("LOAN_TERM_KEY", QString::number(k));
        add("LOAN_DESC", QStringLiteral("Term loan %1").arg(k));
        add("LOAN_AMOUNT", QString::number(amount, 'f', 0));
        add("LOAN_INTEREST", qv::PlainNumberText((5 + k % 4) / 100.0));
        add("INTEREST_DAYS", k % 2 ? QStringLiteral("360") : QStringLiteral("365"));
        add("LOAN_TERM", QString::number(years));
        add("CALCULATIONS_YN", QStringLiteral("Yes"));
        const double rate = (5 + k % 4) / 100.0;
        add("LOAN_PAYMENT", qv::CentsText(*qv::RulePaymentCents(qv::CentsOf(amount), rate,
                                                                k % 2 ? 360 : 365, years * 12)));
        add("FIRST_PAYMENT_DATE", QStringLiteral("10/1/2002"));
    }
    const QString path = folder + QStringLiteral("/tenloans.qv2");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size())
        return {};
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int rounds = 5;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--rounds")); i >= 0 && i + 1 < args.size())
        rounds = std::max(1, args[i + 1].toInt());

    // The window of a 30-year schedule: computing it, the table model and the first paint.
    const qv::ScheduleDates dates{QDate(2002, 8, 30), QDate::currentDate()};
    std::vector<double> open, plain;
    for (int r = 0; r < rounds + 1; ++r) {
        const double o = TimeToPaint([&] {
            return new qv::frmSchedule(qv::ProposedLoanSchedule(ThirtyYearLoan(), 1, dates));
        });
        const double p = TimeToPaint([] {
            auto *d = new QDialog;
            d->resize(720, 560);
            (new QVBoxLayout(d))->addWidget(new QLabel(QStringLiteral("Amortization Schedule"), d));
            return d;
        });
        if (r > 0) { // the first round warms up fonts and styles
            open.push_back(o);
            plain.push_back(p);
        }
    }
    bench::Print({QStringLiteral("open a 30-year schedule (360 payments)"), bench::Median(open),
                  bench::Median(plain), QStringLiteral("ms"), 0, 16});

    // Printing every schedule of a ten-loan project on top of the numbered forms.
    QTemporaryDir dir;
    const QString appPath = QStringLiteral(QV_APP_PATH);
    const QString project =
        TenLoanProject(appPath + QStringLiteral("/samples/expansion.qv2"), dir.path());
    if (project.isEmpty()) {
        std::fprintf(stderr, "cannot make the ten-loan project\n");
        return 1;
    }
    // The run's median, and the median of drawing its sheets plainly (what their texts and
    // rules cost on a QPdfWriter at the least).
    struct Times {
        double run = -1, plain = 0;
        int pages = 0;
    };
    auto timePrint = [&](const QString &forms) {
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        std::vector<double> times, plains;
        QList<qv::LaidOutPage> sheets;
        Times out;
        for (int r = 0; r < rounds; ++r) {
            sheets.clear();
            QElapsedTimer t;
            t.start();
            if (qv::RunPrintCommand({QStringLiteral("--print"), project, QStringLiteral("--forms"),
                                     forms, QStringLiteral("--pdf"), pdf},
                                    appPath, true, [&](const qv::LaidOutReport &report) {
                                        sheets += report.pages;
                                    }) == 2)
                return out;
            times.push_back(t.nsecsElapsed() / 1e6);
        }
        out.pages = PdfPages(pdf);
        for (int r = 0; r < rounds; ++r)
            plains.push_back(bench::PlainPages(dir.filePath(QStringLiteral("plain.pdf")), sheets));
        out.run = bench::Median(times);
        out.plain = bench::Median(plains);
        return out;
    };
    const Times forms = timePrint(QStringLiteral("all"));
    const Times with = timePrint(QStringLiteral("all,schedule"));
    if (forms.run < 0 || with.run < 0) {
        std::fprintf(stderr, "print run failed\n");
        return 1;
    }
    bench::Print({QStringLiteral("print all + 10 schedules (floor: all)"), with.run, forms.run,
                  QStringLiteral("ms"), 1.2, 0});
    std::fprintf(stderr, "  --forms all: %d pages; all,schedule: %d pages (%d of schedules)\n",
                 forms.pages, with.pages, with.pages - forms.pages);
    // What the goal leaves the schedule sheets, against what drawing them plainly costs alone.
    std::fprintf(stderr,
                 "  drawn plainly: all %.0f ms, all,schedule %.0f ms: the schedule sheets alone "
                 "cost %.0f ms to draw, %.0f%% of the run of all (the goal leaves them 20%%)\n",
                 forms.plain, with.plain, with.plain - forms.plain,
                 100 * (with.plain - forms.plain) / forms.run);
    return 0;
}

// Benchmark of the batch print run: "--forms all" of a project into one PDF, against a plain
// program that draws the same sheets (the same texts in the same fonts, the same rules and bands)
// with plain QPainter calls on a QPdfWriter.
//   qvprintbench [PROJECT.qv2] [--runs N]   (default 5 runs)
//   qvprintbench --print PROJECT.qv2 --forms LIST --pdf OUT.pdf   (one run, as QV2000 --print)
// Prints the medians of both times and their ratio; then the package document (outline, document
// properties, PDF/A) against the bare pages; then the sample with 1,000 rows in every list table.
#include "pdfpages.h"
#include "plainpages.h"
#include "figure.h"
#include "printing/printrun.h"
#include "printing/reportengine.h"
#include "db/catalog.h"
#include "db/schema.h"
#include "synthetic.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

struct PrintTimes {
    double ms = 0;
    double plainMs = 0;
    int pages = 0;
};

// Medians of `runs` print runs of "--forms all" as a PDF/A package document (outline, properties)
// against the same runs writing the bare pages.
std::pair<double, double> TimePackageDocument(const QString &project, const QString &appPath,
                                              const QString &folder, int runs)
{
    std::vector<double> document, bare;
    const QStringList args{QStringLiteral("--print"), project,
                           QStringLiteral("--forms"), QStringLiteral("all"),
                           QStringLiteral("--pdf"),   folder + QStringLiteral("/package.pdf")};
    for (int r = 0; r < runs; ++r) {
        // Alternating, so that a change of the machine's load falls on both alike.
        QElapsedTimer t;
        t.start();
        qv::RunPrintCommand(args, appPath, false);
        bare.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        qv::RunPrintCommand(args + QStringList{QStringLiteral("--pdfa")}, appPath, true);
        document.push_back(t.nsecsElapsed() / 1e6);
    }
    return {bench::Median(document), bench::Median(bare)};
}

// Medians of `runs` print runs of "--forms all" of a project, and of the plain program drawing the
// same sheets. pages 0: the run failed.
PrintTimes TimePrint(const QString &project, const QString &appPath, const QString &folder,
                     int runs)
{
    const QString pdf = folder + QStringLiteral("/forms.pdf");
    std::vector<double> prints, plains;
    PrintTimes out;
    QList<qv::LaidOutPage> sheets;
    for (int r = 0; r < runs; ++r) {
        sheets.clear();
        QElapsedTimer t;
        t.start();
        const int code = qv::RunPrintCommand(
            {QStringLiteral("--print"), project, QStringLiteral("--forms"), QStringLiteral("all"),
             QStringLiteral("--pdf"), pdf},
            appPath, true, [&](const qv::LaidOutReport &report) { sheets += report.pages; });
        prints.push_back(t.nsecsElapsed() / 1e6);
        if (code == 2) {
            std::fprintf(stderr, "print run of %s failed (exit %d)\n", qPrintable(project), code);
            return out;
        }
    }
    out.pages = PdfPages(pdf);
    if (sheets.size() != out.pages)
        std::fprintf(stderr, "the floor draws %lld sheets, the run printed %d\n",
                     static_cast<long long>(sheets.size()), out.pages);
    for (int r = 0; r < runs; ++r)
        plains.push_back(bench::PlainPages(folder + QStringLiteral("/plain.pdf"), sheets));
    out.ms = bench::Median(prints);
    out.plainMs = bench::Median(plains);
    std::fprintf(stderr, "  %s: %d pages, %lld KiB\n", qPrintable(QFileInfo(project).fileName()),
                 out.pages, QFileInfo(pdf).size() / 1024);
    return out;
}

// The project with rows 1..1000 of every list table added.
QString ThousandRowProject(const QString &sample, const QString &folder)
{
    const QString db = folder + QStringLiteral("/catalog.db");
    if (!qv::CreateDatabase(qv::DbKind::Working, db).isEmpty())
        return {};
    const QString connection = QStringLiteral("BenchCatalog");
    QByteArray rows;
    {
        QSqlDatabase catalog = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        catalog.setDatabaseName(db);
        if (!catalog.open())
            return {};
        rows = bench::FileBytes(bench::RowsOfEveryListTable(catalog, 1000));
        catalog.close();
    }
    QSqlDatabase::removeDatabase(connection);
    qv::ForgetCatalog(connection);
    const QString path = folder + QStringLiteral("/rows1000.qv2");
    QFile in(sample), out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return {};
    out.write(in.readAll());
    out.write(rows);
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // "--print ..." runs one batch print like QV2000 --print does (handy for looking at pages).
    if (args.contains(QStringLiteral("--print")))
        return qv::RunPrintCommand(args, QCoreApplication::applicationDirPath());
    int runs = 5;
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < args.size()) {
        runs = std::max(1, args[i + 1].toInt());
        args.remove(i, 2);
    }
    const QString appPath = QCoreApplication::applicationDirPath();
    const QString project = args.value(0, appPath + QStringLiteral("/samples/expansion.qv2"));
    QTemporaryDir dir;
    const PrintTimes sample = TimePrint(project, appPath, dir.path(), runs);
    if (sample.pages == 0)
        return 1;
    bench::Print({QStringLiteral("print --forms all, sample (%1 pages)").arg(sample.pages),
                  sample.ms, sample.plainMs, QStringLiteral("ms"), 1.5, 0});
    const auto [document, bare] = TimePackageDocument(project, appPath, dir.path(), runs);
    bench::Print({QStringLiteral("print --forms all --pdfa, outline (vs. bare)"), document, bare,
                  QStringLiteral("ms"), 1.1, 0});
    const QString big = ThousandRowProject(project, dir.path());
    if (big.isEmpty()) {
        std::fprintf(stderr, "cannot make the 1,000-row project\n");
        return 1;
    }
    const PrintTimes thousand = TimePrint(big, appPath, dir.path(), std::max(1, runs / 2));
    if (thousand.pages == 0)
        return 1;
    bench::Print({QStringLiteral("print --forms all, 1,000 rows (%1 pages)").arg(thousand.pages),
                  thousand.ms, thousand.plainMs, QStringLiteral("ms"), 0, 3000});
    return 0;
}

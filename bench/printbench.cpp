// Benchmark of the batch print run: "--forms all" of a project into one PDF, against a plain
// program that draws the same number of pages of text with QPdfWriter.
//   qvprintbench [PROJECT.qv2] [--runs N]
//   qvprintbench --print PROJECT.qv2 --forms LIST --pdf OUT.pdf   (one run, as QV2000 --print)
// Prints both times (best of N runs) and their ratio.
#include "printing/printrun.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <sys/resource.h>

namespace {

// CPU time of the process so far, in milliseconds (user + system).
qint64 CpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

int PdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished();
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// The plain program: the same number of Letter pages, each with 60 lines of text.
qint64 PlainPages(const QString &pdf, int pages)
{
    QElapsedTimer t;
    t.start();
    QPdfWriter w(pdf);
    w.setPageSize(QPageSize(QPageSize::Letter));
    QPainter p(&w);
    QFont f(QStringLiteral("Nimbus Sans"));
    f.setPointSize(9);
    p.setFont(f);
    const int lineH = w.height() / 66;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            w.newPage();
        for (int line = 0; line < 60; ++line)
            p.drawText(0, (line + 2) * lineH,
                       QStringLiteral("Page %1 line %2: Hollis Creek Fabrication, Inc. $1,850,000.00 8/30/2002 "
                                      "Cedar Valley Community Bank")
                           .arg(page + 1)
                           .arg(line + 1));
    }
    p.end();
    return t.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // "--print ..." runs one batch print like QV2000 --print does (handy for looking at pages).
    if (args.contains(QStringLiteral("--print")))
        return qv::RunPrintCommand(args, QCoreApplication::applicationDirPath());
    int runs = 3;
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < args.size()) {
        runs = std::max(1, args[i + 1].toInt());
        args.remove(i, 2);
    }
    const QString appPath = QCoreApplication::applicationDirPath();
    const QString project = args.value(0, appPath + QStringLiteral("/samples/expansion.qv2"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("forms.pdf"));
    qint64 best = -1, bestCpu = -1;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const qint64 cpu0 = CpuMs();
        const int code = qv::RunPrintCommand({QStringLiteral("--print"), project, QStringLiteral("--forms"),
                                              QStringLiteral("all"), QStringLiteral("--pdf"), pdf},
                                             appPath);
        const qint64 ms = t.elapsed();
        if (code == 2) {
            std::fprintf(stderr, "print run failed (exit %d)\n", code);
            return 1;
        }
        best = best < 0 ? ms : std::min(best, ms);
        bestCpu = bestCpu < 0 ? CpuMs() - cpu0 : std::min(bestCpu, CpuMs() - cpu0);
    }
    const int pages = PdfPages(pdf);
    qint64 plain = -1, plainCpu = -1;
    for (int r = 0; r < runs; ++r) {
        const qint64 cpu0 = CpuMs();
        const qint64 ms = PlainPages(dir.filePath(QStringLiteral("plain.pdf")), std::max(1, pages));
        plain = plain < 0 ? ms : std::min(plain, ms);
        plainCpu = plainCpu < 0 ? CpuMs() - cpu0 : std::min(plainCpu, CpuMs() - cpu0);
    }
    QTextStream out(stdout);
    out << "forms all: " << pages << " pages, " << QFileInfo(pdf).size() / 1024 << " KiB, best of " << runs << ": "
        << best << " ms wall, " << bestCpu << " ms CPU\n";
    out << "plain QPdfWriter, same pages: " << plain << " ms wall, " << plainCpu << " ms CPU\n";
    out << "ratio: " << QString::number(double(best) / std::max<qint64>(1, plain), 'f', 2) << "x wall, "
        << QString::number(double(bestCpu) / std::max<qint64>(1, plainCpu), 'f', 2)
        << "x CPU (goal: under 3000 ms, within 3x)\n";
    return 0;
}

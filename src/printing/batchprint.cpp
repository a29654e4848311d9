// The batch print command: the same queue, fills and engine as the print screen, without
// windows, into one PDF file. It works on scratch copies of the working and code databases (the
// fills write transfer tables and the queue); the global database is only read.
#include "printing/pdfpackage.h"
#include "printing/printrun.h"
#include "printing/transfer.h"

#include "project/sectionmarks.h"
#include "db/moddb.h"
#include "db/outputfile.h"
#include "project/projectfile.h"
#include "office/listcopy.h"
#include "db/scratchdb.h"
#include "office/sharedlists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <sys/stat.h>
#include <QTextStream>
#include <optional>

namespace qv {

namespace {

// The office defaults the forms print: the office server's when this seat keeps its shared lists
// there (read only), else the program folder's global.db.
QString OpenOfficeDefaults(const QString &appPath, const QString &scratchFolder)
{
    if (!SharedListsOnServerSetting())
        return OpenGlobalDbReadOnly(appPath, scratchFolder);
    const ServerLocation where = ServerLocationSetting();
    if (const QString e = OpenServerLists(QLatin1String(kGlobalDb), where); !e.isEmpty())
        return QStringLiteral("the shared lists on the server (%1) are not available: %2")
            .arg(ServerDescription(where), e);
    return ExecOnServer(GlobalDb(), QStringLiteral("SET default_transaction_read_only = on"));
}

QTextStream &Err()
{
    static QTextStream err(stderr);
    return err;
}

// True when both paths name the same file (through a symbolic or a hard link too).
bool SameFile(const QString &a, const QString &b)
{
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

const char *kPrintUsage =
    "Usage: QV2000 --print PROJECT.qv2 --forms LIST --pdf OUT.pdf [--pdfa] [--user-type N]\n"
    "LIST is a comma-separated list of: all (every numbered form), partA, partB, compliance,\n"
    "environmental, nonrelocation, notice, schedule, summary, obligation, commitment, guarantee,\n"
    "lendersagreement, assignment, closing, civilrights, coi-guarantee, coi-lenders, "
    "coi-assignment\n"
    "(\"all\" leaves out the amortization schedules: \"all,schedule\" prints them too)\n"
    "--pdfa writes PDF/A-1b (for archiving: every font embedded).\n";

QString ArgAfter(const QStringList &args, const QString &name)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

// The boxes to tick for a --forms list, in the order given: "all" stands for the agency's
// numbered forms ("all,schedule" adds the schedules). nullopt (said) for an unknown name.
std::optional<QList<int>> FormBoxes(const QString &forms)
{
    QList<int> boxes;
    for (const QString &name : forms.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QList<int> found;
        for (const PrintBox &b : PrintBoxes())
            if (name.trimmed().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0
                    ? b.inAll
                    : b.batchName.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                found.append(b.index);
        if (found.isEmpty()) {
            Err() << "QV2000: unknown form \"" << PrintableText(name.trimmed()) << "\"\n"
                  << kPrintUsage;
            return std::nullopt;
        }
        for (int index : found)
            if (!boxes.contains(index))
                boxes.append(index);
    }
    return boxes;
}

// Why the PDF cannot be written where --pdf says (empty: it can). It must not replace the
// project it is printed from, and a folder cannot take it.
QString PdfTargetProblem(const QString &pdf, const QString &project)
{
    if (QFileInfo(pdf).isDir())
        return QStringLiteral("--pdf names a folder, not a file: ") + PrintableFileName(pdf);
    if (QString refusal = OutputTargetRefusal(pdf); !refusal.isEmpty())
        return refusal;
    if (SameFile(pdf, project))
        return QStringLiteral("--pdf names the project file itself: ") + PrintableFileName(pdf);
    if (!QFileInfo(QFileInfo(pdf).absolutePath()).isDir())
        return QStringLiteral("the folder of the PDF file does not exist: ") +
               PrintableFileName(pdf);
    return {};
}

QString OpenPrintDatabases(const QString &appPath, const QString &scratchPath)
{
    QString e = OpenScratchWorkingDb(appPath, scratchPath);
    if (e.isEmpty())
        e = OpenScratchCodeDb(appPath, scratchPath);
    if (e.isEmpty())
        e = OpenOfficeDefaults(appPath, scratchPath);
    return e;
}

// Reads the project into the scratch database with the same report as --check: every rejected
// or skipped line, every warning and notice. Returns the read's result.
ReadResult ReadProjectToPrint(const QString &project)
{
    InitUnusedFieldList();
    const ReadResult read = ReadProjectFile(project);
    if (read.Ok() && read.HasReport()) {
        const QString name = PrintableFileName(project);
        for (const QString &line : ReadReportLines(read, name + QLatin1Char(':')))
            Err() << line << '\n';
        Err() << name << ": " << ReadSummary(read) << '\n';
    }
    return read;
}

// Queues the pages of the boxes, then the certificates of incumbency asked for. Returns an
// error text, empty on success.
QString QueueForms(const QList<int> &boxes)
{
    QString error = EnsureProjectRows();
    if (error.isEmpty())
        error = OpenPrintQueue();
    bool coi[3] = {false, false, false};
    for (int index : boxes) {
        if (!error.isEmpty())
            return error;
        if (index >= kCoiBase) {
            coi[index - kCoiBase] = true;
            continue;
        }
        if (index == 4 && !ProjectNeedsMarketSections()) {
            Err() << "QV2000: " << kFormNotNeededTitle << ": "
                  << QString::fromLatin1(kFormNotNeededText)
                         .replace(QLatin1String("\n\n"), QLatin1String(" "))
                  << '\n';
            continue;
        }
        error = QueueBoxPages(index);
    }
    return error.isEmpty() ? FillTransCoi(coi[0], coi[1], coi[2]) : error;
}

// Prints the queue into the PDF. Returns the exit code: problems when a page failed, usage when
// no file was written.
int PrintQueueToPdf(const QStringList &args, const QString &appPath, bool packageDocument,
                    const PrintedPages &printed)
{
    const QString project = ArgAfter(args, QStringLiteral("--print"));
    const QString pdf = ArgAfter(args, QStringLiteral("--pdf"));
    PackagePdf sink(pdf, ProjectPackageProperties(project), args.contains(QLatin1String("--pdfa")),
                    packageDocument);
    RunHooks hooks;
    hooks.print = [&](const QueuedPage &page, const LaidOutReport &report) {
        if (printed)
            printed(report);
        return sink.Print(page, report);
    };
    const RunResult run = RunPrintQueue(appPath, hooks);
    const QString finish = sink.Finish();
    for (const QString &f : run.failures)
        Err() << "QV2000: page not printed: " << f << '\n';
    if (!finish.isEmpty() || sink.PageCount() == 0) {
        Err() << "QV2000: " << (finish.isEmpty() ? QStringLiteral("no page was printed") : finish)
              << '\n';
        return kExitUsage;
    }
    // Said only once the file is in place.
    Err() << "QV2000: " << run.printed << " pages (" << sink.PageCount() << " sheets) written to "
          << PrintableFileName(pdf) << '\n';
    return run.failures.isEmpty() ? kExitOk : kExitProblems;
}

// Ends a run: the message (if any), the queue and the databases closed.
int EndRun(int code, const QString &error = {})
{
    if (!error.isEmpty())
        Err() << "QV2000: " << error << '\n';
    Err().flush();
    ClosePrintQueue();
    CloseProgramDatabases();
    return code;
}

} // namespace

int RunPrintCommand(const QStringList &args, const QString &appPath, bool packageDocument,
                    const PrintedPages &printed)
{
    const QString project = ArgAfter(args, QStringLiteral("--print"));
    const QString forms = ArgAfter(args, QStringLiteral("--forms"));
    const QString pdf = ArgAfter(args, QStringLiteral("--pdf"));
    const QString userType = ArgAfter(args, QStringLiteral("--user-type"));
    if (project.isEmpty() || forms.isEmpty() || pdf.isEmpty() ||
        (args.contains(QLatin1String("--user-type")) &&
         !QStringList{"1", "2", "3"}.contains(userType))) {
        Err() << kPrintUsage;
        return kExitUsage;
    }
    const std::optional<QList<int>> boxes = FormBoxes(forms);
    if (!boxes)
        return kExitUsage;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        Err() << "QV2000: printing needs the program's graphical application object (fonts); "
                 "start it with a QGuiApplication for --print\n";
        return kExitUsage;
    }
    if (const QString problem = PdfTargetProblem(pdf, project); !problem.isEmpty()) {
        Err() << "QV2000: " << problem << '\n';
        return kExitUsage;
    }

    ScratchFolder scratch;
    if (!scratch.IsValid()) {
        Err() << "QV2000: " << scratch.Error() << '\n';
        return kExitUsage;
    }
    if (const QString e = OpenPrintDatabases(appPath, scratch.Path()); !e.isEmpty())
        return EndRun(kExitUsage, e);
    const ReadResult read = ReadProjectToPrint(project);
    if (!read.Ok())
        return EndRun(kExitUsage, read.error);
    if (const QString error = QueueForms(*boxes); !error.isEmpty())
        return EndRun(kExitUsage, error);
    const int printedCode = PrintQueueToPdf(args, appPath, packageDocument, printed);
    // A file read with problems is a run with problems, however well it printed.
    return EndRun(printedCode == kExitOk && !read.Clean() ? kExitProblems : printedCode);
}

} // namespace qv

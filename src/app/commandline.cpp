#include "app/commandline.h"

#include "printing/printrun.h"
#include "store/moddb.h"
#include "store/projectfile.h"
#include "store/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace qv {

namespace {

QTextStream &Err()
{
    static QTextStream err(stderr);
    return err;
}

const char *kUsage =
    "Usage:\n"
    "  QV2000 [--app-path DIR] [PROJECT.qv2]      the program, optionally opening a project\n"
    "  QV2000 --check PROJECT.qv2                 read a project file, report skipped or rejected lines\n"
    "  QV2000 --resave IN.qv2 OUT.qv2             read a project file and write it back\n"
    "  QV2000 --print PROJECT.qv2 --forms LIST --pdf OUT.pdf [--user-type N]\n"
    "                                             the print run without windows, into one PDF\n"
    "  QV2000 --version | --help\n"
    "Exit codes: 0 success, 1 the file was read with problems, 2 wrong use or a file that cannot\n"
    "be opened or written.\n";

void ReportRead(const QString &path, const ReadResult &r)
{
    for (const LineProblem &p : r.rejected)
        Err() << QDir::toNativeSeparators(path) << ':' << p.line << ": rejected: " << p.reason << '\n';
    for (const LineProblem &p : r.skipped)
        Err() << QDir::toNativeSeparators(path) << ':' << p.line << ": skipped: " << p.reason << '\n';
    Err() << QDir::toNativeSeparators(path) << ": " << r.applied << " lines read, " << r.rejected.size()
          << " rejected, " << r.skipped.size() << " skipped\n";
    Err().flush();
}

} // namespace

bool IsBatchCommand(const QStringList &args)
{
    for (const QString &a : args)
        if (a == QLatin1String("--check") || a == QLatin1String("--resave") || a == QLatin1String("--print") ||
            a == QLatin1String("--version") || a == QLatin1String("--help") || a == QLatin1String("-h"))
            return true;
    return false;
}

QString OpenScratchWorkingDb(const QString &appPath, const QString &scratchFolder)
{
    const QString scratch = scratchFolder + QLatin1Char('/') + DatabaseFileName(DbKind::Working);
    const QString original = appPath + QLatin1Char('/') + DatabaseFileName(DbKind::Working);
    // The installation's own layout is used when there is one; otherwise the built-in schema.
    if (!QFileInfo::exists(original) || !QFile::copy(original, scratch))
        if (QString e = CreateDatabase(DbKind::Working, scratch); !e.isEmpty())
            return e;
    QFile::setPermissions(scratch, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    if (!OpenDatabaseFile(QLatin1String(kWorkingDb), scratch, &error))
        return error;
    // A scratch copy needs no protection against power loss: no flush to disk per statement.
    RunSql(WorkingDb(), QStringLiteral("PRAGMA synchronous = OFF"));
    Transaction transaction(WorkingDb());
    if (QString e = ClearWorkingDatabase(); !e.isEmpty())
        return e;
    return transaction.Commit() ? QString() : QStringLiteral("Could not empty the scratch working database");
}

int RunBatchCommand(const QStringList &args, const QString &appPath)
{
    QTextStream out(stdout);
    if (args.contains(QLatin1String("--version"))) {
        out << "QV2000 " << QCoreApplication::applicationVersion() << '\n';
        return kExitOk;
    }
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << kUsage;
        return kExitOk;
    }
    if (args.contains(QLatin1String("--print")))
        return RunPrintCommand(args, appPath);
    const qsizetype check = args.indexOf(QLatin1String("--check"));
    const qsizetype resave = args.indexOf(QLatin1String("--resave"));
    if ((check >= 0 && check + 1 >= args.size()) || (resave >= 0 && resave + 2 >= args.size()) ||
        (check < 0 && resave < 0)) {
        Err() << kUsage;
        return kExitUsage;
    }
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        Err() << "QV2000: cannot create a scratch folder\n";
        return kExitUsage;
    }
    if (QString e = OpenScratchWorkingDb(appPath, scratch.path()); !e.isEmpty()) {
        Err() << "QV2000: " << e << '\n';
        return kExitUsage;
    }
    InitUnusedFieldList();
    const QString in = args[check >= 0 ? check + 1 : resave + 1];
    const ReadResult r = ReadProjectFile(in);
    int code = kExitOk;
    if (!r.Ok()) {
        Err() << "QV2000: " << r.error << '\n';
        code = kExitUsage;
    } else {
        ReportRead(in, r);
        if (!r.rejected.isEmpty() || !r.skipped.isEmpty())
            code = kExitProblems;
        if (resave >= 0) {
            if (QString e = WriteProjectFile(args[resave + 2]); !e.isEmpty()) {
                Err() << "QV2000: " << e << '\n';
                code = kExitUsage;
            }
        }
    }
    CloseDatabases();
    return code;
}

} // namespace qv

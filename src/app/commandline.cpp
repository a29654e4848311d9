/*
 * Turns the program's arguments into a CommandLine value and carries out the commands that need no
 * window. ParseCommandLine opens no file: it records the command, its files and options, and the
 * first error it meets. RunBatchCommand refuses a line that holds an error and otherwise hands it
 * to the function for its command. The check, resave, review and schedule commands load the
 * project into a database inside a temporary folder and work from there. Results go to standard
 * output or a named file, messages to standard error, and the returned number is the exit code.
 */
#include "app/commandline.h"

#include "printing/printrun.h"
#include "db/moddb.h"
#include "db/outputfile.h"
#include "project/packagereview.h"
#include "project/projectfile.h"
#include "project/schedules.h"
#include "db/schema.h"
#include "office/sharedlists.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <new>

namespace qv {

namespace {

// One buffered stream for all messages, made at the first call. Text shows up only after a flush,
// so code that goes on to write to standard output flushes this first to keep the two in order.
QTextStream &Err()
{
    static QTextStream err(stderr);
    return err;
}

// Printed on standard output by --help and on standard error after a usage error. The exit codes
// described at the end must stay in step with what the Run functions below return.
const char *kUsage =
    "Usage:\n"
    "  QV2000 [--app-path DIR] [PROJECT.qv2]      the program, optionally opening a project\n"
    "  QV2000 --check PROJECT.qv2                 read a project file, report skipped or rejected "
    "lines\n"
    "  QV2000 --resave IN.qv2 OUT.qv2             read a project file and write it back\n"
    "  QV2000 --print PROJECT.qv2 --forms LIST --pdf OUT.pdf [--pdfa] [--user-type N]\n"
    "                                             the print run without windows, into one PDF\n"
    "  QV2000 --review PROJECT.qv2                the package review: one line per problem\n"
    "  QV2000 --schedule PROJECT.qv2 [--loan N] [--csv OUT.csv]\n"
    "                                             amortization schedules of the proposed loans as "
    "CSV\n"
    "                                             (N = 1 is the first row of Proposed Financing; "
    "every\n"
    "                                             loan when omitted; standard output without "
    "--csv)\n"
    "  QV2000 --copy-lists-to-server              copy this seat's shared lists to the office "
    "server\n"
    "  QV2000 --version | --help\n"
    "Exit codes: 0 success, 1 the file was read with problems (--review: an error or a warning "
    "was\n"
    "found; --schedule: a loan without a schedule), 2 wrong use or a file that cannot be opened "
    "or\n"
    "written (--copy-lists-to-server: the server did not answer or refused the copy; nothing was "
    "copied).\n";

// The single lines come first and the summary last. The flush puts the whole report out before the
// caller writes its results to standard output.
void ReportRead(const QString &path, const ReadResult &r)
{
    const QString name = PrintableFileName(path);
    for (const QString &line : ReadReportLines(r, name + QLatin1Char(':')))
        Err() << line << '\n';
    Err() << name << ": " << ReadSummary(r) << '\n';
    Err().flush();
}

// Serves both --check and --resave: the read and the report are the same, and --resave adds the
// write at the end.
int RunReadCommand(const CommandLine &line, const QString &appPath)
{
    // Declared before the databases are opened, so the folder is destroyed only when the function
    // returns, after CloseProgramDatabases has closed the files inside it.
    ScratchFolder scratch;
    if (!scratch.IsValid()) {
        Err() << "QV2000: " << scratch.Error() << '\n';
        return kExitUsage;
    }
    if (QString e = OpenScratchWorkingDb(appPath, scratch.Path()); !e.isEmpty()) {
        Err() << "QV2000: " << e << '\n';
        CloseProgramDatabases();
        return kExitUsage;
    }
    InitUnusedFieldList();
    const QString in = line.files[0];
    const ReadResult r = ReadProjectFile(in);
    int code = kExitOk;
    // With no usable read there is nothing to report or write, so --resave leaves its output file
    // untouched.
    if (!r.Ok()) {
        Err() << "QV2000: " << r.error << '\n';
        code = kExitUsage;
    } else {
        ReportRead(in, r);
        // Problems set the exit code but do not stop --resave: the file is still written, and 1 is
        // returned unless the write fails, which turns it into 2.
        if (!r.Clean())
            code = kExitProblems;
        if (line.command == CommandLine::Command::Resave) {
            // Only the target is passed, because the contents come from the working database that
            // ReadProjectFile has just filled. files[1] exists, since the parser records an error
            // unless --resave has both its arguments.
            if (QString e = WriteProjectFile(line.files[1]); !e.isEmpty()) {
                Err() << "QV2000: " << e << '\n';
                code = kExitUsage;
            }
        }
    }
    CloseProgramDatabases();
    return code;
}

// Reads a project file into a scratch working database (and a scratch code database when asked).
// Returns kExitOk, kExitProblems when the file was read with problems (reported), or kExitUsage
// when it could not be read (reported, databases closed).
int ReadIntoScratch(const QString &in, const QString &appPath, const ScratchFolder &scratch,
                    bool codeDb)
{
    // Nothing has been opened yet, so this return, unlike the later failures, has no databases to
    // close.
    if (!scratch.IsValid()) {
        Err() << "QV2000: " << scratch.Error() << '\n';
        return kExitUsage;
    }
    QString e = OpenScratchWorkingDb(appPath, scratch.Path());
    // The code database is tried only after the working database opened, so e holds the first
    // failure.
    if (e.isEmpty() && codeDb)
        e = OpenScratchCodeDb(appPath, scratch.Path());
    if (!e.isEmpty()) {
        Err() << "QV2000: " << e << '\n';
        CloseProgramDatabases();
        return kExitUsage;
    }
    InitUnusedFieldList();
    const ReadResult r = ReadProjectFile(in);
    if (!r.Ok()) {
        Err() << "QV2000: " << r.error << '\n';
        CloseProgramDatabases();
        return kExitUsage;
    }
    // A file with nothing to report stays silent here, whereas RunReadCommand prints its summary
    // for every file it could read.
    if (r.HasReport())
        ReportRead(in, r);
    // On both of these results the databases stay open: the caller reads from them and must then
    // close them.
    return r.Clean() ? kExitOk : kExitProblems;
}

// The package review of a project file: one line per problem on standard output, "severity TAB
// section TAB field TAB message", sorted by section. Exit 1 when an error or a warning was found
// (or the file was read with problems), 0 when only notices or nothing.
int RunReviewCommand(const QString &in, const QString &appPath)
{
    ScratchFolder scratch;
    int code =
        ReadIntoScratch(in, appPath, scratch, true); // the code database: the attachment registry
    // The failure is already reported and the databases are closed, so there is nothing left to do
    // but pass the code on.
    if (code == kExitUsage)
        return code;
    // Takes no arguments because it works on the open databases, so it has to run before
    // CloseProgramDatabases.
    const PackageReview review = ReviewPackage();
    for (const QString &error : review.readErrors)
        Err() << "QV2000: the review could not read: " << error << '\n';
    Err().flush();
    QTextStream out(stdout);
    for (const ReviewProblem &p : review.problems)
        out << ReviewLine(p) << '\n';
    out.flush();
    // The code is only ever raised here: a file read with problems keeps its 1 even when the
    // review finds nothing. A part that could not be read also counts, as the review is then
    // incomplete.
    if (review.NeedsAttention() || !review.readErrors.isEmpty())
        code = kExitProblems;
    CloseProgramDatabases();
    return code;
}

// The amortization schedules of the proposed loans as CSV: a header line, then one line per
// payment of the chosen loan (or of every loan). A loan without a schedule is named on standard
// error with the reason, and the exit code is 1.
int RunScheduleCommand(const CommandLine &line, const QString &appPath)
{
    const QString in = line.files[0];
    // Canonical paths resolve links and relative parts, so "a.qv2" and "./a.qv2" count as the same
    // file and the project is not overwritten by its own schedules. The exists() test comes first
    // because canonicalFilePath() is empty for a missing file, and two missing files would
    // otherwise compare equal.
    if (!line.csv.isEmpty() && QFileInfo(line.csv).exists() &&
        QFileInfo(line.csv).canonicalFilePath() == QFileInfo(in).canonicalFilePath()) {
        Err() << "QV2000: --csv names the project file itself: " << PrintableFileName(line.csv)
              << '\n';
        return kExitUsage;
    }
    // A pipe or a device of that name is refused before any work is done.
    if (const QString e = OutputTargetRefusal(line.csv); !line.csv.isEmpty() && !e.isEmpty()) {
        Err() << "QV2000: " << e << '\n';
        return kExitUsage;
    }
    ScratchFolder scratch;
    int code = ReadIntoScratch(in, appPath, scratch, false);
    if (code == kExitUsage)
        return code;
    QString error;
    QList<LoanSchedule> loans = ProposedLoanSchedules(&error);
    // The schedules are now held in the list, so the databases can close here and none of the
    // returns below has to do it.
    CloseProgramDatabases();
    if (!error.isEmpty()) {
        Err() << "QV2000: the loans could not be read: " << error << '\n';
        return kExitUsage;
    }
    // 0 means --loan was not given, and the whole list is kept. The parser has already refused
    // numbers below 1; the upper limit can be tested only now that the rows are known.
    if (line.loan > 0) {
        if (line.loan > loans.size()) {
            Err() << "QV2000: there is no loan " << line.loan << "; Proposed Financing has "
                  << loans.size() << (loans.size() == 1 ? " row\n" : " rows\n");
            return kExitUsage;
        }
        // Row numbers start at 1 and the list at 0: with three rows, --loan 2 keeps loans[1],
        // while --loan 4 was refused above.
        loans = {loans[line.loan - 1]};
    }
    // The header is written in any case, so a project without loans gives a CSV of one line.
    QByteArray text = QByteArray(kScheduleCsvHeader) + "\n";
    for (const LoanSchedule &loan : loans) {
        // A loan that fails is named and left out, and the others still reach the output. The code
        // of 1 set here survives a successful write below.
        if (!loan.schedule.Ok()) {
            Err() << "QV2000: loan " << loan.number << ": no schedule: " << loan.schedule.error
                  << '\n';
            code = kExitProblems;
            continue;
        }
        for (const QString &csvLine : ScheduleCsvLines(loan))
            text += csvLine.toUtf8() + '\n';
    }
    Err().flush();
    if (line.csv.isEmpty()) {
        QTextStream out(stdout);
        // The bytes are decoded again because QTextStream does its own encoding of the text it is
        // given.
        out << QString::fromUtf8(text);
        out.flush();
        return code;
    }
    // Written whole or not at all.
    if (const QString e = ReplaceFile(line.csv, text); !e.isEmpty()) {
        Err() << "QV2000: " << e << '\n';
        return kExitUsage;
    }
    return code;
}

// Copies the lists of AppPath's global.db to the server of the stored settings (Application
// Options), once: what the server already holds is not copied again.
int RunCopyListsCommand(const QString &appPath)
{
    // Without the server setting there is no chosen place to copy to, so the command stops before
    // it opens a connection.
    if (!SharedListsOnServerSetting()) {
        Err() << "QV2000: this seat keeps its shared lists on this computer; choose the office "
                 "server in Application Options (Shared lists) first, then copy\n";
        Err().flush();
        return kExitUsage;
    }
    const ServerLocation where = ServerLocationSetting();
    // A connection name of its own, which lets this function close and remove the connection
    // without touching another one.
    const QString connection = QStringLiteral("qv-copy-lists");
    QString e = OpenServerLists(connection, where);
    if (e.isEmpty()) {
        QStringList report;
        // The false asks for the connection as it stands, without opening it if it is closed.
        e = CopyListsToServer(appPath + QLatin1Char('/') + DatabaseFileName(DbKind::Global),
                              QSqlDatabase::database(connection, false), &report);
        // Printed before e is looked at, so whatever the copy reported is shown even when it ended
        // in an error.
        for (const QString &line : report)
            QTextStream(stdout) << line << '\n';
    }
    // The connection is reached only through temporaries, never a local variable: removeDatabase()
    // must not run while a QSqlDatabase object for that name is still alive.
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
    if (!e.isEmpty()) {
        Err() << "QV2000: the shared lists were not copied to " << ServerDescription(where) << ": "
              << e << '\n';
        Err().flush();
        return kExitUsage;
    }
    return kExitOk;
}

} // namespace

const char *UsageText()
{
    return kUsage;
}

// args must not include the program name, since the first element is already read as an option or
// a file. The walk goes on after most errors, but only the first is kept. Without a command option
// the command stays Window.
CommandLine ParseCommandLine(const QStringList &args)
{
    using C = CommandLine::Command;
    CommandLine line;
    QStringList positional;
    // These two flags are judged only after the loop, because an option may come before its
    // command, as in "--csv out.csv --schedule a.qv2".
    bool hasPrintOption = false;
    bool hasScheduleOption = false;
    // The command options and how many arguments follow each.
    auto setCommand = [&](C command, const QString &option) {
        // Window doubles as "no command yet", so any second command option is an error, even the
        // same one given twice.
        if (line.command != C::Window && line.error.isEmpty())
            line.error = QStringLiteral("%1 cannot be combined with another command").arg(option);
        line.command = command;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes the next count arguments and moves i past them. For "--resave a b", i is 0 and 0 +
        // 2 is below 3, so both are taken; for "--resave a", 0 + 2 reaches the size of 2, and the
        // error is recorded.
        auto value = [&](int count) -> QStringList {
            if (i + count >= args.size()) {
                if (line.error.isEmpty())
                    line.error =
                        QStringLiteral("%1 needs %2")
                            .arg(a, count == 1 ? QStringLiteral("an argument")
                                               : QStringLiteral("%1 arguments").arg(count));
                // Ends the loop, so a lone leftover argument is not taken for a project file.
                i = args.size();
                return {};
            }
            QStringList v = args.mid(i + 1, count);
            i += count;
            return v;
        };
        if (a == QLatin1String("--app-path")) {
            const QStringList v = value(1);
            if (!v.isEmpty())
                line.appPath = v[0];
        } else if (a == QLatin1String("--check")) {
            setCommand(C::Check, a);
            line.files += value(1);
        } else if (a == QLatin1String("--resave")) {
            setCommand(C::Resave, a);
            line.files += value(2);
        } else if (a == QLatin1String("--review")) {
            setCommand(C::Review, a);
            line.files += value(1);
        } else if (a == QLatin1String("--schedule")) {
            setCommand(C::Schedule, a);
            line.files += value(1);
        } else if (a == QLatin1String("--loan")) {
            hasScheduleOption = true;
            const QStringList v = value(1);
            bool ok = false;
            // Stays 0 when the value is missing, which value() has already recorded as an error.
            // For text such as "abc" toInt() also gives 0 and clears ok, so it is refused like "0"
            // or "-3".
            const int n = v.isEmpty() ? 0 : v[0].toInt(&ok);
            if (!v.isEmpty() && (!ok || n < 1) && line.error.isEmpty())
                line.error = QStringLiteral("--loan needs a row number from 1: %1").arg(v[0]);
            line.loan = n;
        } else if (a == QLatin1String("--csv")) {
            hasScheduleOption = true;
            const QStringList v = value(1);
            if (!v.isEmpty())
                line.csv = v[0];
        } else if (a == QLatin1String("--print")) {
            setCommand(C::Print, a);
            const QStringList v = value(1);
            line.files += v;
            // The print command gets its own argument list, rebuilt here and in the branches below
            // in the order typed, because RunPrintCommand reads that list and not the CommandLine.
            line.printArgs << a << v;
        } else if (a == QLatin1String("--forms") || a == QLatin1String("--pdf") ||
                   a == QLatin1String("--user-type")) {
            hasPrintOption = true;
            line.printArgs << a << value(1);
        } else if (a == QLatin1String("--pdfa")) {
            hasPrintOption = true;
            line.printArgs << a;
        } else if (a == QLatin1String("--copy-lists-to-server")) {
            setCommand(C::CopyLists, a);
        } else if (a == QLatin1String("--version")) {
            setCommand(C::Version, a);
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            setCommand(C::Help, a);
        } else if (a == QLatin1String("-platform") || a == QLatin1String("-style") ||
                   a == QLatin1String("-stylesheet") || a == QLatin1String("-geometry") ||
                   a == QLatin1String("-display")) {
            // Qt's own options of the windowed program.
            line.qtArgs << a << value(1);
        } else if (a == QLatin1String("-reverse")) {
            // Unlike the Qt options above, this one has no value, so the next argument must not be
            // swallowed.
            line.qtArgs << a;
        } else if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            if (line.error.isEmpty())
                line.error = QStringLiteral("unknown option %1").arg(a);
        } else {
            // Whether this is the project to open or one argument too many depends on the command,
            // which may still follow; the tests after the loop decide.
            positional << a;
        }
    }
    // An error from the loop wins, since the tests below could only report its consequences.
    if (!line.error.isEmpty())
        return line;
    // One message at most comes out of this chain: the first rule that is broken names the error.
    if (hasPrintOption && line.command != C::Print)
        line.error = QStringLiteral("--forms, --pdf, --pdfa and --user-type belong to --print");
    else if (hasScheduleOption && line.command != C::Schedule)
        line.error = QStringLiteral("--loan and --csv belong to --schedule");
    else if (line.command == C::Window && positional.size() > 1)
        line.error = QStringLiteral("more than one project file given");
    else if (line.command != C::Window && !positional.isEmpty())
        line.error = QStringLiteral("unexpected argument %1").arg(positional[0]);
    else if (line.command != C::Window && !line.qtArgs.isEmpty())
        line.error = QStringLiteral("unexpected option %1").arg(line.qtArgs[0]);
    // Only the window takes its project from here, and it has at most one by now. The commands
    // filled files from their own option values.
    if (line.command == C::Window)
        line.files = positional;
    return line;
}

// Meant for a line that is wrong or names a command. A correct Window line does nothing here and
// returns kExitUsage without a message, so the caller has to deal with it first.
int RunBatchCommand(const CommandLine &line, const QString &appPath)
{
    using C = CommandLine::Command;
    if (!line.Ok()) {
        // Control characters of what was typed are shown escaped.
        QString reason;
        // A line feed, 0x0A, becomes the four characters \x0a, padded to two digits, so the
        // message stays on one line and cannot steer the terminal.
        for (const QChar c : line.error)
            reason += c.unicode() < 0x20 || c.unicode() == 0x7f
                          ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                          : QString(c);
        Err() << "QV2000: " << reason << '\n' << kUsage;
        Err().flush();
        return kExitUsage;
    }
    try {
        // files[0] can be used without a test in these cases: a line without an error has every
        // argument its command needs.
        switch (line.command) {
        case C::Version:
            QTextStream(stdout) << "QV2000 " << QCoreApplication::applicationVersion() << '\n';
            return kExitOk;
        case C::Help: {
            QTextStream out(stdout);
            out << kUsage << "Form names for --forms (comma-separated, or all):\n ";
            // Boxes with an empty batchName are left out, as there is no name to list for them.
            for (const PrintBox &box : PrintBoxes())
                if (!box.batchName.isEmpty())
                    out << ' ' << box.batchName;
            out << '\n';
            return kExitOk;
        }
        case C::Print:
            return RunPrintCommand(line.printArgs, appPath);
        case C::Check:
        case C::Resave:
            return RunReadCommand(line, appPath);
        case C::Review:
            return RunReviewCommand(line.files[0], appPath);
        case C::Schedule:
            return RunScheduleCommand(line, appPath);
        case C::CopyLists:
            return RunCopyListsCommand(appPath);
        case C::Window:
            break;
        }
    } catch (const std::bad_alloc &) {
        // Refuse, never abort: the scratch folder and the output file are cleaned up on the way
        // out.
        Err() << "QV2000: not enough memory to finish the command\n";
        Err().flush();
        CloseProgramDatabases();
        return kExitUsage;
    }
    return kExitUsage;
}

} // namespace qv

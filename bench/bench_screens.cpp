// Opening the 22 section screens through the dispatcher, offscreen, from the call to the first
// paint of the screen: with the sample project, and with 1,000 rows in every list table. Also
// leaving a grid cell (the row written to the database) and the peak resident memory with every
// screen opened once.
//   bench_screens [--rounds N] [--sections 12,13]   all figures (one line each, see figure.h); only
//                                   the sections listed, when given (for profiling one screen)
//   bench_screens --bare-label      one bare Qt window showing one label; prints its peak RSS
// The floor of an opening is a plain child window with one label shown in the same main window;
// the floor of leaving a grid cell is one UPDATE of one row in a transaction of its own; the
// floor of the memory figure is the bare label window plus the size of the three databases.
#include "screens/registration.h"
#include "app/frmmdi.h"
#include "app/navigate.h"
#include "entry/appstate.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "apppath.h"
#include "figure.h"
#include "rules/message.h"
#include "db/moddb.h"
#include "db/schema.h"
#include "project/sectionmarks.h"
#include "synthetic.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <map>

namespace {

// The peak resident memory of this process image (VmHWM: unlike the resource usage, it starts
// anew at exec, so a child does not inherit the peak of the process that started it).
double PeakRssMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// What the resident memory is made of now: "anon 20.1 MiB, file 30.2 MiB" (heap and stacks;
// pages of the program and its libraries read from disk).
QString RssParts()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    double anon = 0, file = 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const double mib =
            line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024;
        if (line.startsWith("RssAnon:"))
            anon = mib;
        else if (line.startsWith("RssFile:"))
            file = mib;
    }
    return QStringLiteral("anon %1 MiB, file %2 MiB").arg(anon, 0, 'f', 1).arg(file, 0, 'f', 1);
}

// The first paint of a widget inside a child window other than the main menu's, after Arm().
class PaintWatch : public QObject {
public:
    void Arm()
    {
        painted_ = false;
        clock_.start();
    }
    bool Painted() const { return painted_; }
    double Ms() const { return ms_; }
    // Runs the event loop until the paint arrives (or a second passes); the time from Arm().
    double WaitMs()
    {
        QElapsedTimer limit;
        limit.start();
        while (!painted_ && limit.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return painted_ ? ms_ : -1;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType())
            for (QObject *o = watched; o; o = o->parent())
                if (auto *sub = qobject_cast<QMdiSubWindow *>(o)) {
                    if (sub->objectName() != QLatin1String("frmProjMenuWindow")) {
                        painted_ = true;
                        ms_ = clock_.nsecsElapsed() / 1e6;
                    }
                    break;
                }
        return false;
    }

private:
    QElapsedTimer clock_;
    bool painted_ = false;
    double ms_ = 0;
};

void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A plain child window with one label shown in the same main window: the floor of an opening.
double PlainWindowMs(qv::Shell &shell, PaintWatch &watch)
{
    watch.Arm();
    auto *label = new QLabel(QStringLiteral("Hollis Creek Fabrication, Inc."));
    QMdiSubWindow *sub = shell.MainWindow()->Area()->addSubWindow(label);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    shell.MainWindow()->Area()->setActiveSubWindow(sub);
    const double ms = watch.WaitMs();
    sub->close();
    Settle();
    return ms;
}

struct Opening {
    double ms = -1;
    bool opened = false;
};

Opening OpenScreen(qv::Shell &shell, PaintWatch &watch, int section)
{
    watch.Arm();
    shell.ShowScreen(section);
    Opening o;
    o.opened = shell.ActiveScreenIndex() == section && shell.ActiveScreen();
    if (o.opened)
        o.ms = watch.WaitMs();
    return o;
}

void BackToMenu(qv::Shell &shell)
{
    shell.ShowScreen(qv::kSecMainMenu);
    Settle();
}

// An editable stored cell of a grid and a second cell on the same row to move to.
bool PickCells(qv::GridView *view, QModelIndex *edit, QModelIndex *next)
{
    qv::GridModel *model = view->Model();
    const qv::GridDef &def = model->Def();
    if (def.readOnly || !view->isEnabled() || !view->isVisible())
        return false;
    const int row = model->DataRowCount() > 0 ? 0 : -1;
    if (row < 0)
        return false;
    int a = -1, b = -1;
    for (int c = 0; c < def.columns.size(); ++c) {
        const qv::GridColumn &col = def.columns[c];
        if (col.hidden || view->isColumnHidden(c) ||
            !(model->flags(model->index(row, c)) & Qt::ItemIsEditable))
            continue;
        if (a < 0 && col.stored && col.choices.isEmpty() && col.shownStored.isEmpty() &&
            (col.type == qv::GridType::String || col.type == qv::GridType::Currency ||
             col.type == qv::GridType::Long))
            a = c;
        else if (b < 0)
            b = c;
    }
    if (a < 0 || b < 0)
        return false;
    *edit = model->index(row, a);
    *next = model->index(row, b);
    return true;
}

// The floor of leaving a cell: one UPDATE of one row of a small table of its own in the working
// database, a transaction of its own (the commit of a row written to the disk).
double SingleUpdateMs()
{
    QSqlQuery q(qv::WorkingDb());
    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS bench_floor (n INTEGER)"));
    q.exec(QStringLiteral(
        "INSERT INTO bench_floor (n) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM bench_floor)"));
    QElapsedTimer t;
    t.start();
    q.exec(QStringLiteral("UPDATE bench_floor SET n = n + 1"));
    return t.nsecsElapsed() / 1e6;
}

// Types into a cell's editor and leaves the cell: the time until the row is written and the grid
// painted again (and in *floor the time of one plain UPDATE of that cell). -1 when the row did not
// reach the table.
double LeaveCellMs(qv::GridView *view, int round, double *floor)
{
    QModelIndex edit, next;
    if (!PickCells(view, &edit, &next))
        return -1;
    qv::GridModel *model = view->Model();
    const qv::GridColumn &col = model->Def().columns[edit.column()];
    view->setFocus();
    view->setCurrentIndex(edit);
    view->edit(edit);
    auto *editor = view->viewport()->findChild<QLineEdit *>();
    if (!editor)
        return -1;
    const QString text = col.type == qv::GridType::String ? QStringLiteral("Edited %1").arg(round)
                                                          : QString::number(100 + round);
    editor->setText(text);
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    view->setCurrentIndex(next);
    QCoreApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    // The row is in the table: its key column holds the row's key, the column the text.
    const qv::GridDef &def = model->Def();
    QSqlQuery q(QSqlDatabase::database(def.database, false));
    q.prepare(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?")
                  .arg(col.name, def.table, def.columns[def.keyColumn].name));
    q.addBindValue(model->Text(edit.row(), def.keyColumn));
    if (!q.exec() || !q.next() || q.value(0).toString().isEmpty())
        return -1;
    *floor = SingleUpdateMs();
    return ms;
}

struct PassResult {
    std::map<int, std::vector<double>> openings; // section -> times
    std::vector<double> floors;
    std::map<QString, std::vector<double>> leaves; // "section grid" -> times
    std::map<QString, std::vector<double>> leaveFloors;
    QStringList notOpened;
};

QList<int> g_sections; // the sections measured

void RunPass(qv::Shell &shell, PaintWatch &watch, int rounds, PassResult &result)
{
    // One opening of each screen first: code paths and caches warm, as after the first minute of
    // use.
    for (int s : g_sections) {
        if (!OpenScreen(shell, watch, s).opened)
            result.notOpened.append(QString::number(s));
        BackToMenu(shell);
    }
    for (int r = 0; r < rounds; ++r) {
        result.floors.push_back(PlainWindowMs(shell, watch));
        for (int s : g_sections) {
            const Opening o = OpenScreen(shell, watch, s);
            if (o.opened && o.ms >= 0)
                result.openings[s].push_back(o.ms);
            if (o.opened)
                for (qv::GridView *grid : shell.ActiveScreen()->findChildren<qv::GridView *>()) {
                    double floor = 0;
                    const double ms = LeaveCellMs(grid, r, &floor);
                    const QString name = QStringLiteral("%1 %2").arg(s).arg(grid->objectName());
                    if (ms >= 0) {
                        result.leaves[name].push_back(ms);
                        result.leaveFloors[name].push_back(floor);
                    }
                }
            BackToMenu(shell);
        }
    }
}

void PrintPass(const PassResult &p, const QString &label, double perScreenGoal, double slowestGoal)
{
    const double floor = bench::Median(p.floors);
    double slowest = 0;
    int slowestSection = -1;
    for (const auto &[section, times] : p.openings) {
        const double m = bench::Median(times);
        bench::Print({QStringLiteral("open section %1%2").arg(section, 2).arg(label), m, floor,
                      QStringLiteral("ms"), 0, perScreenGoal});
        if (m > slowest) {
            slowest = m;
            slowestSection = section;
        }
    }
    if (slowestGoal > 0)
        bench::Print({QStringLiteral("open slowest screen (%1)%2").arg(slowestSection).arg(label),
                      slowest, floor, QStringLiteral("ms"), 0, slowestGoal});
    double slowestLeave = 0;
    QString slowestGrid;
    QStringList grids;
    for (const auto &[grid, times] : p.leaves)
        grids.append(QStringLiteral("%1 %2").arg(grid).arg(bench::Median(times), 0, 'f', 1));
    std::fprintf(stderr, "  leaving a cell, ms by section and grid%s: %s\n", qPrintable(label),
                 qPrintable(grids.join(QStringLiteral(", "))));
    for (const auto &[grid, times] : p.leaves)
        if (const double m = bench::Median(times); m > slowestLeave) {
            slowestLeave = m;
            slowestGrid = grid;
        }
    const double leaveFloor =
        slowestGrid.isEmpty() ? 0 : bench::Median(p.leaveFloors.at(slowestGrid));
    bench::Print(
        {QStringLiteral("leave grid cell, slowest of %1 grids%2").arg(p.leaves.size()).arg(label),
         slowestLeave, leaveFloor, QStringLiteral("ms"), 0, 5});
    std::fprintf(stderr, "  slowest grid%s: section %s\n", qPrintable(label),
                 qPrintable(slowestGrid));
    if (!p.notOpened.isEmpty())
        std::fprintf(stderr, "  not opened%s: sections %s\n", qPrintable(label),
                     qPrintable(p.notOpened.join(QLatin1Char(' '))));
}

int BareLabel(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(800, 600);
    (new QLabel(QStringLiteral("QV Parvane 2000"), &w))->move(20, 20);
    w.show();
    QTimer::singleShot(200, &app, [] {
        std::printf("RSS %.3f\n%s\n", PeakRssMiB(), qPrintable(RssParts()));
        QCoreApplication::exit(0);
    });
    return app.exec();
}

double BareLabelRssMiB(QString *parts)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-label")});
    p.waitForFinished(20000);
    const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
    *parts = QString::fromUtf8(lines.value(1));
    return lines.value(0).startsWith("RSS ") ? lines.value(0).mid(4).toDouble() : 0;
}

double DatabasesMiB(const QString &appPath)
{
    qint64 bytes = 0;
    for (auto kind : {qv::DbKind::Working, qv::DbKind::Code, qv::DbKind::Global})
        bytes += QFileInfo(appPath + QLatin1Char('/') + qv::DatabaseFileName(kind)).size();
    return bytes / 1048576.0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 2 && QByteArray(argv[1]) == "--bare-label")
        return BareLabel(argc, argv);
    QTemporaryDir config; // a private settings store
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    int rounds = 5;
    if (const qsizetype i = app.arguments().indexOf(QStringLiteral("--rounds"));
        i > 0 && i + 1 < app.arguments().size())
        rounds = std::max(1, app.arguments()[i + 1].toInt());
    if (const qsizetype i = app.arguments().indexOf(QStringLiteral("--sections"));
        i > 0 && i + 1 < app.arguments().size())
        for (const QString &n : app.arguments()[i + 1].split(QLatin1Char(',')))
            g_sections.append(n.toInt());
    if (g_sections.isEmpty())
        for (int s = 0; s < 22; ++s)
            g_sections.append(s);

    int messages = 0;
    qv::SetMessageResponder([&messages](const qv::Message &) {
        ++messages;
        return qv::MsgAnswer::Yes;
    });
    QTimer modalCloser; // a notice window or chooser a screen may show must not hold the run up
    QObject::connect(&modalCloser, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    modalCloser.start(50);

    QTemporaryDir appDir;
    const QString appPath = appDir.path();
    if (const QString e = bench::OpenFreshAppPath(appPath); !e.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(e));
        return 1;
    }

    PaintWatch watch;
    app.installEventFilter(&watch);
    int code = 0;
    {
        qv::Shell shell;
        shell.ShowMainWindow();
        Settle();
        // A copy: answering the save question writes the grid edits of the run into it.
        const QString sample = appDir.filePath(QStringLiteral("expansion.qv2"));
        QFile::copy(QStringLiteral(QV_APP_PATH "/samples/expansion.qv2"), sample);
        if (!shell.Lifecycle().OpenProject(sample)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(sample));
            return 1;
        }
        Settle();
        PassResult sampleRun;
        RunPass(shell, watch, rounds, sampleRun);
        const double peak = PeakRssMiB();
        const QString peakParts = RssParts();
        const double dbs = DatabasesMiB(appPath);
        PrintPass(sampleRun, QString(), 16, 50);

        // The sample with rows 1..1000 of every list table.
        const QString big = appDir.filePath(QStringLiteral("rows1000.qv2"));
        {
            QFile in(sample), out(big);
            in.open(QIODevice::ReadOnly);
            out.open(QIODevice::WriteOnly);
            out.write(in.readAll());
            out.write(bench::FileBytes(bench::RowsOfEveryListTable(qv::WorkingDb(), 1000)));
        }
        if (!shell.Lifecycle().OpenProject(big)) {
            std::fprintf(stderr, "cannot open the 1,000-row project\n");
            return 1;
        }
        Settle();
        PassResult bigRun;
        // As many rounds as with the sample: a median of two is the mean of two, and the one
        // commit in a few hundred that checkpoints the write-ahead log (90 ms here) would decide
        // it.
        RunPass(shell, watch, rounds, bigRun);
        PrintPass(bigRun, QStringLiteral(", 1,000 rows"), 30, 0);

        QString bareParts;
        const double bare = BareLabelRssMiB(&bareParts);
        bench::Print({QStringLiteral("peak RSS, sample, every screen opened"), peak, bare + dbs,
                      QStringLiteral("MiB"), 1.5, 0});
        std::fprintf(
            stderr,
            "  floor: bare label window %.1f MiB + databases %.1f MiB; %d messages answered\n",
            bare, dbs, messages);
        std::fprintf(stderr, "  resident after every screen: %s; bare label window: %s\n",
                     qPrintable(peakParts), qPrintable(bareParts));
    }
    qv::CloseDatabases();
    return code;
}

/*
 * Shows the payment schedule of one loan in a window of its own and lets the user print it or save
 * it as CSV. ShowSchedule turns away a loan whose schedule failed; otherwise it opens a
 * frmSchedule, which keeps a copy of the loan and fills a ScheduleModel once with the lines to
 * show. Print and Export work from that copy, not from the table. AddScheduleButton connects a
 * grid to this: the current row goes through the caller's makeLoan and on to ShowSchedule.
 * GridRowTexts collects the texts of such a row.
 */
#include "screens/applicant/frmschedule.h"
#include "db/programfolders.h"

#include "entry/appstate.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "screens/printing/reportpreview.h"
#include "printing/schedulefill.h"
#include "rules/message.h"
#include "db/outputfile.h"
#include "rules/format.h"
#include "rules/values.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

namespace {

// The one hook shared by Export and SetCsvFileHook, created on first use. It stays empty until
// somebody sets it, and Export then asks with the normal file dialog.
CsvFileHook &CsvFile()
{
    static CsvFileHook hook;
    return hook;
}

// Money is kept in whole cents and divided only for display: 123456 cents is shown as 1,234.56.
QString Amount(qint64 cents)
{
    return FormatNumber(double(cents) / 100, QStringLiteral("#,##0.00"));
}

} // namespace

// Walks the payments once with a single cursor, next, which moves on from year to year. This needs
// the payments in ascending number order and the years in the same order; a payment out of order
// would end its year's loop early.
ScheduleModel::ScheduleModel(const Schedule &schedule, QObject *parent)
    : QAbstractTableModel(parent)
{
    const QList<ScheduleLine> &lines = schedule.lines;
    // Room for the payments, a subtotal per twelve of them, one for a part year and the final
    // total. Thirty payments reserve 30 + 2 + 2 = 34, which is exactly 30 payments, 3 subtotals
    // and 1 total.
    lines_.reserve(lines.size() + lines.size() / 12 + 2);
    qsizetype next = 0;
    for (const LoanYearTotals &year : LoanYears(lines)) {
        // The loan year follows from the payment number, not from the date: number 12 gives 11 /
        // 12 + 1 = 1 and number 13 gives 12 / 12 + 1 = 2.
        for (; next < lines.size() && (lines[next].number - 1) / 12 + 1 == year.year; ++next) {
            const ScheduleLine &l = lines[next];
            lines_.append({QString::number(l.number), ShownDateText(l.date), l.payment, l.interest,
                           l.principal, Amount(l.balance), false});
        }
        // The cursor already stands on the next year's first payment, so next - 1 is the last
        // payment of this year and its balance is the year-end balance. That index is valid only
        // when at least one payment has been passed.
        lines_.append({QStringLiteral("Year %1").arg(year.year), QString(), year.totals.payment,
                       year.totals.interest, year.totals.principal, Amount(lines[next - 1].balance),
                       true});
    }
    // Summed from the schedule's own payments rather than from lines_, where the subtotals would
    // be counted a second time. The balance cell stays empty because a balance does not add up
    // over payments.
    const ScheduleTotals all = TotalsOf(lines);
    lines_.append({QStringLiteral("Total"), QString(), all.payment, all.interest, all.principal,
                   QString(), true});
}

int ScheduleModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0, as Qt's model rules ask of flat models.
    return parent.isValid() ? 0 : int(lines_.size());
}

int ScheduleModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant ScheduleModel::data(const QModelIndex &index, int role) const
{
    // The literal 6 here, in columnCount and in headerData must agree with the switch below and
    // with the captions.
    if (!index.isValid() || index.row() >= lines_.size() || index.column() >= 6)
        return {};
    const Line &l = lines_[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return l.number;
        case 1:
            return l.date;
        case 2:
            return Amount(l.payment);
        case 3:
            return Amount(l.interest);
        case 4:
            return Amount(l.principal);
        case 5:
            return l.balance;
        }
    } else if (role == Qt::TextAlignmentRole) {
        // The date is centred and the other columns are right-aligned. The flags are passed as an
        // int, a form the views can read from a QVariant.
        return int((index.column() == 1 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
    } else if (role == Qt::FontRole && l.total) {
        // Only the bold attribute is set; the view takes the remaining font properties from its
        // own font.
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *captions[] = {"No.", "Date", "Payment", "Interest", "Principal", "Balance"};
    // The range check protects the array access; row headers and other roles go to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
        return QString::fromLatin1(captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The loan is copied because the window is modeless and may outlive the object the caller passed
// in.
frmSchedule::frmSchedule(const LoanSchedule &loan, QWidget *parent) : QDialog(parent), loan_(loan)
{
    setObjectName(QStringLiteral("frmSchedule"));
    setWindowTitle(QStringLiteral("%1 - %2").arg(QLatin1String(kScheduleTitle), loan.title));
    // The window deletes itself when closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(this);
    auto *title = new QLabel(loan.title, this);
    title->setObjectName(QStringLiteral("lblLoan"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    outer->addWidget(title);
    auto *terms = new QLabel(
        (QStringList{TermsLine(loan), FirstDateNote(loan)} + loan.notes).join(QLatin1Char('\n')),
        this);
    terms->setObjectName(QStringLiteral("lblTerms"));
    terms->setWordWrap(true);
    outer->addWidget(terms);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("ssgrdSchedule"));
    // The model belongs to the table and goes with it. Its lines are formatted here once and do
    // not follow later changes to the loan.
    table_->setModel(new ScheduleModel(loan.schedule, table_));
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setAlternatingRowColors(true);
    outer->addWidget(table_, 1);

    firstYear_ = new QLabel(QStringLiteral("Payments of the first twelve months: %1")
                                .arg(CentsMoney(FirstYearPayments(loan.schedule.lines))),
                            this);
    firstYear_->setObjectName(QStringLiteral("lblFirstYear"));
    outer->addWidget(firstYear_);

    auto *buttons = new QHBoxLayout;
    auto *print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    auto *exportCsv = new QPushButton(QStringLiteral("&Export"), this);
    exportCsv->setObjectName(QStringLiteral("cmdExport"));
    exportCsv->setToolTip(QStringLiteral("Save the schedule as a CSV file"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(print);
    buttons->addWidget(exportCsv);
    buttons->addStretch();
    buttons->addWidget(close);
    outer->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, &frmSchedule::Print);
    connect(exportCsv, &QPushButton::clicked, this, &frmSchedule::Export);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(720, 560);
}

// Fills the schedule data, lays out the report and opens the preview, in that order. Each step
// runs only while error is empty, so the message shows the first failure and the later steps are
// skipped.
void frmSchedule::Print()
{
    QString error = FillTransSchedule({loan_});
    LaidOutReport report;
    if (error.isEmpty()) {
        report =
            LayoutReportFile(ProgramFile(App().appPath, QStringLiteral("reports/schedule.rpt")));
        error = report.error;
    }
    if (error.isEmpty())
        error = PreviewRun({{QLatin1String(kScheduleTitle), report}}, QLatin1String(kScheduleTitle),
                           this);
    if (!error.isEmpty())
        ShowMessage(QStringLiteral("The schedule could not be printed:\n\n%1").arg(error),
                    QLatin1String(kScheduleTitle), MsgIcon::Error);
}

void frmSchedule::Export()
{
    // The home folder stands in when the system names no documents folder or the named one does
    // not exist.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString suggested =
        QDir(folder).filePath(QStringLiteral("schedule-%1.csv").arg(loan_.number));
    // With a hook set no dialog appears, and the hook's answer is treated just like the dialog's.
    const QString path =
        CsvFile() ? CsvFile()(this, suggested)
                  : QFileDialog::getSaveFileName(this, QStringLiteral("Export Schedule"), suggested,
                                                 QStringLiteral("CSV files (*.csv)"));
    // An empty path means the question was cancelled, so nothing is written and no message
    // appears.
    if (path.isEmpty())
        return;
    // The whole text is put together in memory before the file is touched. Lines are UTF-8 and end
    // in a bare newline on every platform.
    QByteArray text = QByteArray(kScheduleCsvHeader) + "\n";
    for (const QString &line : ScheduleCsvLines(loan_))
        text += line.toUtf8() + '\n';
    if (const QString e = ReplaceFile(path, text); !e.isEmpty())
        ShowMessage(QStringLiteral("The schedule could not be saved to %1:\n\n%2")
                        .arg(QDir::toNativeSeparators(path), e),
                    QLatin1String(kScheduleTitle), MsgIcon::Error);
}

frmSchedule *ShowSchedule(const LoanSchedule &loan, QWidget *parent)
{
    if (!loan.schedule.Ok()) {
        ShowMessage(
            QStringLiteral("%1 has no schedule.\n\n%2").arg(loan.title, loan.schedule.error),
            QLatin1String(kScheduleTitle), MsgIcon::Information);
        return nullptr;
    }
    // The top-level window of the parent becomes the owner, so the schedule does not depend on the
    // inner panel it was opened from. show() returns at once, which lets several schedules stay
    // open side by side.
    auto *window = new frmSchedule(loan, parent ? parent->window() : nullptr);
    window->show();
    window->raise();
    return window;
}

// Hands back the hook that was in force, so a caller can restore it later. The moved-from hook is
// assigned anew on the next line, before anything can call it.
CsvFileHook SetCsvFileHook(CsvFileHook hook)
{
    CsvFileHook previous = std::move(CsvFile());
    CsvFile() = std::move(hook);
    return previous;
}

RowTexts GridRowTexts(const GridView *grid, int row)
{
    const GridModel *model = grid->Model();
    const QList<GridColumn> &columns = model->Def().columns;
    // The stored row holds the columns the grid does not show (first payment date, balloon …);
    // the grid's texts are what the user sees.
    RowTexts texts;
    // A row without a key text has no stored row to look up, so only the grid's own texts are
    // returned for it.
    if (!columns.isEmpty() && !model->Text(row, 0).isEmpty())
        texts = StoredRow(model->Def().table, columns[0].name, model->Text(row, 0));
    // Runs after the stored row is read, because insert replaces an existing entry and the grid's
    // text has to win. Columns without a name are left out.
    for (int c = 0; c < columns.size(); ++c)
        if (!columns[c].name.isEmpty())
            texts.insert(columns[c].name.toUpper(), model->Text(row, c));
    return texts;
}

// The button and the menu item share one handler, which holds its own copy of makeLoan but only a
// plain pointer to the grid. With parent as the connection context, the handler is disconnected
// when parent is destroyed; the grid has to live as long as parent does.
QPushButton *AddScheduleButton(GridView *grid, const std::function<LoanSchedule(int row)> &makeLoan,
                               QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("Schedule"), parent);
    button->setObjectName(QStringLiteral("cmdSchedule"));
    button->setToolTip(QStringLiteral("The amortization schedule of the selected row"));
    auto open = [grid, makeLoan, parent] {
        const int row = grid->currentIndex().row();
        // Without a current cell the row is -1. Rows past the model's data rows are refused too,
        // so makeLoan is called only with a row that holds data.
        if (row < 0 || row >= grid->Model()->DataRowCount()) {
            ShowMessage(QStringLiteral("Select the row whose schedule you want to see."),
                        QLatin1String(kScheduleTitle), MsgIcon::Information);
            return;
        }
        ShowSchedule(makeLoan(row), parent);
    };
    QObject::connect(button, &QPushButton::clicked, parent, open);
    auto *action = new QAction(QStringLiteral("Schedule..."), grid);
    action->setObjectName(QStringLiteral("actSchedule"));
    QObject::connect(action, &QAction::triggered, parent, open);
    grid->addAction(action);
    // Makes a right click list the grid's actions, so any other action added to this grid appears
    // in the same menu.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    return button;
}

} // namespace qv

/*
 * Lets the user tick forms and sends their pages to a preview, a printer or one PDF file. Ticking
 * a form box queues its pages through OnBoxClicked and unticking removes them; the certificate
 * boxes are instead read when printing starts. OnStartPrinting settles the destination, then
 * PrintQueue runs the queue and clears the box of each printed form, and RetickBoxes restores what
 * still has to be printed. The screen opens the shared print queue when it is created and closes
 * it when destroyed. Boxes are kept in boxes_ by their index in the print box table, which ties
 * box, pages and table together.
 */
#include "screens/printing/frmprint.h"

#include "entry/appstate.h"
#include "entry/formlayout.h"
#include "entry/screenregistry.h"
#include "screens/printing/frmpackagereview.h"
#include "printing/pdfpackage.h"
#include "screens/printing/reportpreview.h"
#include "printing/transfer.h"
#include "project/sectionmarks.h"
#include "rules/message.h"
#include "db/settings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

std::function<void(QWidget *)> &AssignmentHook()
{
    // Created on first use, so the dialog's owner can register it before any print screen exists.
    static std::function<void(QWidget *)> hook;
    return hook;
}

// The bracket line that joins the three certificate boxes.
class Bracket : public QWidget {
public:
    explicit Bracket(QWidget *parent) : QWidget(parent) { setFixedWidth(14); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
        // With the fixed width of 14, the arms run from x 10 to the upright at x 3. The height
        // follows the boxes beside it, less 10 at either end.
        const int x = width() - 4, top = 10, bottom = height() - 10;
        p.drawLine(x, top, 3, top);
        p.drawLine(3, top, 3, bottom);
        p.drawLine(3, bottom, x, bottom);
    }
};

QLabel *RedLabel(const QString &text, int pointSize, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(pointSize);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(pal);
    return l;
}

QLabel *Heading(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    l->setFont(f);
    return l;
}

// Has the form that RunHooks::progress expects, so the run can report through the same notice that
// PrintQueue opens. PrintQueue closes it with CloseNotice.
void Progress(const QString &upper, const QString &lower)
{
    Message m;
    m.text = upper;
    m.secondLine = lower;
    m.window = MsgWindow::MsgFrm;
    ShowNotice(m);
}

} // namespace

// Hands back the hook it replaces, so a caller can put that one in again later.
std::function<void(QWidget *)>
PrintScreen::SetAssignmentDialogHook(std::function<void(QWidget *)> hook)
{
    auto previous = std::move(AssignmentHook());
    AssignmentHook() = std::move(hook);
    return previous;
}

// The number is more than a name: ShowRedMarks shows only marks below 13. Creating marks in
// another order, or adding one earlier, changes which stars a lender sees.
QLabel *PrintScreen::AddMark(QLabel *label)
{
    // Each red mark is lblA(n), numbered in the order the marks are made.
    const int mark = int(marks_.size());
    label->setObjectName(QStringLiteral("lblA_%1").arg(mark));
    marks_.insert(mark, label);
    return label;
}

QGridLayout *PrintScreen::MakeFormLists()
{
    // The two lists of forms side by side, in rows shared by both columns so that a box and the
    // box beside it line up: Tab reads the screen row by row, left to right.
    auto *columns = new QGridLayout;
    columns->setHorizontalSpacing(40);
    columns->setColumnStretch(0, 1);
    columns->setColumnStretch(1, 1);
    columns->addWidget(Heading(QStringLiteral("Application Package"), this), 0, 0);
    columns->addWidget(Heading(QStringLiteral("Processing Forms"), this), 0, 1);
    // A box with its red star beside it.
    auto StarredLine = [this](QCheckBox *box) {
        auto *line = new QHBoxLayout;
        line->addWidget(box);
        line->addWidget(AddMark(RedLabel(QStringLiteral("*"), 16, this)));
        line->addStretch();
        return line;
    };
    QList<QCheckBox *> left, right;
    for (const PrintBox &b : PrintBoxes()) {
        // The certificate boxes are laid out separately below, inside the bracket.
        if (b.index >= kCoiBase)
            continue;
        auto *box = new QCheckBox(b.caption, this);
        box->setObjectName(QStringLiteral("chkPage1_%1").arg(b.index));
        boxes_.insert(b.index, box);
        connect(box, &QCheckBox::clicked, this,
                [this, i = b.index](bool ticked) { OnBoxClicked(i, ticked); });
        if (b.index < 10) { // the application package (0-5, and 6 the schedules)
            // Row 0 holds the headings, so the third box, added when the list has two, lands in
            // row 3.
            columns->addWidget(box, int(left.size()) + 1, 0);
            left.append(box);
        } else {
            columns->addLayout(StarredLine(box), int(right.size()) + 1, 1);
            right.append(box);
        }
    }
    // Takes one box from each list in turn until both are used up, so the longer list simply runs
    // on alone at its end.
    QList<QWidget *> readingOrder;
    for (qsizetype row = 0; row < std::max(left.size(), right.size()); ++row) {
        if (row < left.size())
            readingOrder.append(left[row]);
        if (row < right.size())
            readingOrder.append(right[row]);
    }
    // The first free row under the longer list. With lists of 7 and 8 boxes the gap is row 9, the
    // certificate label row 10 and the bracketed boxes row 11.
    int row = int(std::max(left.size(), right.size())) + 1;
    columns->setRowMinimumHeight(row++, 12);
    {
        auto *coiLabel = new QLabel(QStringLiteral("Certificate of Incumbency"), this);
        coiLabel->setObjectName(QStringLiteral("lblCOI"));
        columns->addWidget(coiLabel, row++, 1);
        auto *group = new QHBoxLayout;
        group->addSpacing(18);
        group->addWidget(new Bracket(this));
        auto *column = new QVBoxLayout;
        for (int i = 0; i < 3; ++i) {
            // The print box table must hold the three entries from kCoiBase on, since their
            // captions are read directly.
            const PrintBox *b = PrintBoxOf(kCoiBase + i);
            auto *box = new QCheckBox(b->caption, this);
            box->setObjectName(QStringLiteral("chkCOI_%1").arg(i));
            boxes_.insert(kCoiBase + i, box);
            // These boxes queue nothing when clicked; OnStartPrinting passes their ticks to
            // FillTransCoi. A click therefore only has to update the print button.
            connect(box, &QCheckBox::clicked, this, [this] { UpdatePrintButton(); });
            column->addLayout(StarredLine(box));
            readingOrder.append(box);
        }
        group->addLayout(column);
        group->addStretch();
        columns->addLayout(group, row++, 1);
    }
    columns->setRowStretch(row, 1);
    // Called last because the chain needs all boxes to exist, the certificate ones included.
    ChainTabOrder(readingOrder);
    return columns;
}

QHBoxLayout *PrintScreen::MakeNote()
{
    // The internal-use note under the columns; the remaining marks are kept hidden with it, so
    // the screen has its sixteen marks lblA(0..15).
    auto *note = new QHBoxLayout;
    note->addWidget(AddMark(RedLabel(QStringLiteral("*"), 16, this)));
    note->addWidget(AddMark(RedLabel(
        QStringLiteral("- Forms for AGCY Internal Use, do not send when submitting application"),
        10, this)));
    note->addStretch();
    // These have no layout to place them, and their numbers of 13 and above keep them hidden in
    // ShowRedMarks.
    while (marks_.size() < 16) // marks beside the two headings of the processing side
        AddMark(RedLabel(QStringLiteral("*"), 16, this))->hide();
    return note;
}

QHBoxLayout *PrintScreen::MakeDestinationRow()
{
    auto *dest = new QHBoxLayout;
    auto *destinationLabel = new QLabel(QStringLiteral("Destination"), this);
    dest->addWidget(destinationLabel);
    auto *options = new QWidget(this);
    options->setObjectName(QStringLiteral("ssoptPrint"));
    options->setAccessibleName(QStringLiteral("Destination"));
    options->setAutoFillBackground(false);
    auto *optLayout = new QHBoxLayout(options);
    destination_ = new QButtonGroup(this);
    const char *captions[3] = {"Screen Pre&view", "&Printer", "P&DF File"};
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(QLatin1String(captions[i]), options);
        r->setObjectName(QStringLiteral("optPrint_%1").arg(i));
        // The button's id is its Destination value, which CurrentDestination casts back. The
        // captions must therefore stay in the order of that enumeration.
        destination_->addButton(r, i);
        optLayout->addWidget(r);
    }
    destination_->button(kPreview)->setChecked(true);
    destinationLabel->setBuddy(destination_->button(kPreview));
    // Beside the PDF destination: PDF/A for the file room, remembered for the next run.
    pdfa_ = new QCheckBox(QStringLiteral("PDF/A (for archiving)"), options);
    pdfa_->setObjectName(QStringLiteral("chkPdfA"));
    // Set before the signal is connected, so that reading the setting does not write it straight
    // back.
    pdfa_->setChecked(ReadSettingBool(setting::kPrintPdfA));
    connect(pdfa_, &QCheckBox::toggled, this,
            [](bool on) { WriteSettingBool(setting::kPrintPdfA, on); });
    optLayout->addWidget(pdfa_);
    dest->addWidget(options);
    dest->addStretch();
    // One action for the whole package.
    cmdSelectAll_ = new QPushButton(QStringLiteral("Select All"), this);
    cmdSelectAll_->setObjectName(QStringLiteral("cmdSelectAll"));
    connect(cmdSelectAll_, &QPushButton::clicked, this, &PrintScreen::SelectAll);
    dest->addWidget(cmdSelectAll_);
    cmdClearAll_ = new QPushButton(QStringLiteral("Clear All"), this);
    cmdClearAll_->setObjectName(QStringLiteral("cmdClearAll"));
    connect(cmdClearAll_, &QPushButton::clicked, this, &PrintScreen::ClearAll);
    dest->addWidget(cmdClearAll_);
    cmdReview_ = new QPushButton(this);
    cmdReview_->setObjectName(QStringLiteral("cmdReview"));
    connect(cmdReview_, &QPushButton::clicked, this, [this] {
        PackageReviewWindow *review = ShowPackageReview(this);
        // The same review window can come back on later clicks. Without the unique connection each
        // click would add another one, and a single refresh would review the project several times
        // for this button.
        connect(review, &PackageReviewWindow::refreshed, this, &PrintScreen::UpdateReviewButton,
                Qt::UniqueConnection);
        // ShowPackageReview has already refreshed a new window before the connection was made, so
        // that first signal is missed and the button is updated by hand.
        UpdateReviewButton();
    });
    dest->addWidget(cmdReview_);
    cmdPrint_ = new QPushButton(QStringLiteral("&Start Printing"), this);
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint_->setEnabled(false);
    connect(cmdPrint_, &QPushButton::clicked, this, &PrintScreen::OnStartPrinting);
    dest->addWidget(cmdPrint_);

    return dest;
}

PrintScreen::PrintScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print Forms"));
    // Closing the screen destroys it, and the destructor then releases the print queue.
    setAttribute(Qt::WA_DeleteOnClose);

    // The screen's background colour and optional picture.
    if (App().screenBackColor.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, App().screenBackColor);
        setPalette(pal);
        setAutoFillBackground(true);
    }
    const QString picture = App().appPath + QStringLiteral("/bg800.jpg");
    // The picture replaces the colour set above, as both use the same palette role. Without a
    // known program folder no file is looked for.
    if (!App().appPath.isEmpty() && QFileInfo::exists(picture)) {
        QPalette pal = palette();
        pal.setBrush(QPalette::Window, QBrush(QPixmap(picture)));
        setPalette(pal);
        setAutoFillBackground(true);
    }

    QGridLayout *columns = MakeFormLists();
    QHBoxLayout *note = MakeNote();
    QHBoxLayout *dest = MakeDestinationRow();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(note);
    layout->addSpacing(16);
    layout->addLayout(dest);

    // Loading: an empty queue, the print connection, one row in each table the fills read.
    if (QString e = OpenPrintQueue(); !e.isEmpty())
        ShowMessage(e, QStringLiteral("Print Forms"), MsgIcon::Error);
    // Set only after MakeDestinationRow, because the listener uses cmdPrint_. It captures this
    // screen, so the destructor has to remove it.
    SetQueueListener([this](bool holdsPages) { cmdPrint_->setEnabled(holdsPages); });
    if (QString e = EnsureProjectRows(); !e.isEmpty())
        ShowMessage(e, QStringLiteral("Print Forms"), MsgIcon::Error);
    ShowRedMarks();
    UpdateReviewButton();
}

// The listener goes first, so that no change to the queue during closing can reach a button of a
// screen being destroyed.
PrintScreen::~PrintScreen()
{
    SetQueueListener(nullptr);
    ClosePrintQueue();
}

QRadioButton *PrintScreen::DestinationButton(Destination d) const
{
    return qobject_cast<QRadioButton *>(destination_->button(d));
}

PrintScreen::Destination PrintScreen::CurrentDestination() const
{
    // With no button checked the id is -1, which is raised to 0.
    return Destination(std::max(0, destination_->checkedId()));
}

// The user type and the project may have changed while the screen was hidden, so marks and counts
// are worked out again each time it appears.
void PrintScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ShowRedMarks();
    UpdateReviewButton();
}

// Reviews the project itself and does not take the counts from the refreshed signal, so the button
// is right even when no review window is open.
void PrintScreen::UpdateReviewButton()
{
    const PackageReview review = ReviewPackage();
    cmdReview_->setText(QStringLiteral("Package &Review (%1)").arg(ReviewCountsText(review)));
    cmdReview_->setIcon(ReviewWorstIcon(review));
}

void PrintScreen::ShowRedMarks()
{
    // Internal-use marks are for the lender, who must not send these forms.
    const bool lender = App().userType == kLender;
    for (auto it = marks_.cbegin(); it != marks_.cend(); ++it)
        it.value()->setVisible(lender && it.key() < 13);
}

// Any tick is enough, also one on a certificate box alone, for which no pages are queued by the
// click.
void PrintScreen::UpdatePrintButton()
{
    bool any = false;
    for (QCheckBox *b : std::as_const(boxes_))
        any = any || b->isChecked();
    cmdPrint_->setEnabled(any);
}

// Brings the queue in line with a box that already shows its new state. Setting a tick from code
// does not send clicked, so SelectAll, ClearAll and UncheckPrintedBox call this themselves.
void PrintScreen::OnBoxClicked(int index, bool ticked)
{
    QString error;
    if (ticked) {
        // Box 4 is refused when the project does not need the market sections. The tick is taken
        // back and the function returns before any page is queued.
        if (index == 4 && !ProjectNeedsMarketSections()) {
            ShowMessage(QString::fromLatin1(kFormNotNeededText),
                        QString::fromLatin1(kFormNotNeededTitle), MsgIcon::Information);
            boxes_.value(index)->setChecked(false);
            UpdatePrintButton();
            return;
        }
        // The dialog comes before the pages of this box are queued.
        if (index == 15) {
            // The agency's assignment dialog installs itself here (RegisterAssignmentDialog).
            if (AssignmentHook())
                AssignmentHook()(this);
        }
        error = QueueBoxPages(index);
    } else if (index != 4 || ProjectNeedsMarketSections()) {
        error = UnqueueBoxPages(index);
    }
    if (!error.isEmpty())
        ShowMessage(error, QStringLiteral("Print Forms"), MsgIcon::Error);
    UpdatePrintButton();
}

// Everything the user may cancel comes first. Leaving the file or printer choice returns before
// the queue is touched, so ticks and queued pages stay as they were.
void PrintScreen::OnStartPrinting()
{
    const Destination destination = CurrentDestination();
    std::unique_ptr<PrinterRun> printer;
    if (destination == kPdf) {
        // One file for the whole run, asked once.
        pdfFile_ = AskPdfFileName(this, App().currentProjectPath);
        if (pdfFile_.isEmpty())
            return;
    } else if (destination == kPrinter) {
        printer = std::make_unique<PrinterRun>();
        switch (ChoosePrinter(printer->Printer(), this)) {
        case PrinterChoice::NoPrinter:
            ShowMessage(QString::fromLatin1(kNoPrinterText), QStringLiteral("Print Forms"),
                        MsgIcon::Warning);
            return;
        case PrinterChoice::Cancelled:
            return;
        case PrinterChoice::Chosen:
            break;
        }
    }
    // The certificate ticks are read at this point and not on click, so they must be handed over
    // before the run starts.
    if (QString e = FillTransCoi(Coi(0)->isChecked(), Coi(1)->isChecked(), Coi(2)->isChecked());
        !e.isEmpty())
        ShowMessage(e, QStringLiteral("Print Forms"), MsgIcon::Error);
    PrintQueue(std::move(printer));
}

void PrintScreen::PrintQueue(std::unique_ptr<PrinterRun> printer)
{
    // Taken before the run, because the printed hook clears boxes while it goes on. RetickBoxes
    // needs to know how they stood.
    const QList<int> tickedBefore = TickedBoxes();
    Progress(QStringLiteral("Preparing To Print..."), QString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Destination destination = CurrentDestination();
    std::unique_ptr<PackagePdf> pdf;
    if (destination == kPdf)
        pdf = std::make_unique<PackagePdf>(
            pdfFile_, ProjectPackageProperties(App().currentProjectPath), pdfa_->isChecked());
    else if (destination == kPrinter && !printer)
        printer = std::make_unique<PrinterRun>();
    QList<PreviewPage> previewed; // the preview shows the whole run as one document at the end

    RunHooks hooks;
    hooks.progress = Progress;
    // Sends each page to the one destination that is open. An empty text means success; a preview
    // page is only collected here. The lambda refers to local variables, so the hooks must not be
    // kept beyond this run.
    hooks.print = [&](const QueuedPage &page, const LaidOutReport &report) -> QString {
        if (pdf)
            return pdf->Print(page, report);
        if (printer)
            return printer->Print(report);
        previewed.append({page.reportDesc, report, page.formID, page.continuation});
        return QString();
    };
    hooks.printed = [this](const QString &file) { UncheckPrintedBox(file); };
    lastRun_ = RunPrintQueue(App().appPath, hooks);
    QString finish;
    // An output can still fail when it is completed, after every single page went well. That error
    // counts against the whole run below.
    if (pdf)
        finish = pdf->Finish();
    if (printer)
        finish = printer->Finish();

    // Notice and wait cursor are removed before the preview or a message opens, since those wait
    // for the user.
    CloseNotice();
    QApplication::restoreOverrideCursor();
    if (!previewed.isEmpty())
        finish = PreviewRun(previewed, QStringLiteral("Print Preview"), this);
    if (!finish.isEmpty()) {
        // Nothing of the run reached its destination: every box keeps its tick.
        lastRun_.failures.append(finish);
        // An empty list of files stands for all boxes, so everything ticked before comes back.
        RetickBoxes(tickedBefore, {});
    } else if (destination == kPreview) {
        // A preview is a look, not a print: the boxes keep their ticks for the real print.
        RetickBoxes(tickedBefore, {});
    } else if (!lastRun_.failedFiles.isEmpty()) {
        // Only the boxes with a failed page return; the others were printed and stay clear.
        RetickBoxes(tickedBefore, lastRun_.failedFiles);
    }
    UpdatePrintButton();
    if (!lastRun_.failures.isEmpty())
        ShowMessage(QStringLiteral("These pages could not be printed:\n") +
                        lastRun_.failures.join(QLatin1Char('\n')),
                    QStringLiteral("Print Forms"), MsgIcon::Error);
    // Offered only when the file was completed and holds at least one printed page.
    if (pdf && finish.isEmpty() && lastRun_.printed > 0)
        OfferToOpenPdf();
}

QList<int> PrintScreen::TickedBoxes() const
{
    QList<int> ticked;
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        if (it.value()->isChecked())
            ticked.append(it.key());
    // Sorted so that RetickBoxes queues the forms again in the order of their index.
    std::sort(ticked.begin(), ticked.end());
    return ticked;
}

// Restores the ticks of the boxes that failed, or of all when failedFiles is empty. One failed
// page is enough to bring back the whole form, with all its pages queued again.
void PrintScreen::RetickBoxes(const QList<int> &tickedBefore, const QStringList &failedFiles)
{
    for (int index : tickedBefore) {
        const PrintBox *box = PrintBoxOf(index);
        bool failed = failedFiles.isEmpty();
        for (int p = 0; box && !failed && p < box->pages.size(); ++p)
            failed = failedFiles.contains(box->pages[p].file);
        // The three certificate boxes share this one report, so when it fails each of them that
        // was ticked before gets its tick back.
        if (index >= kCoiBase)
            failed = failed || failedFiles.contains(QStringLiteral("6150-7.rpt"));
        if (!failed)
            continue;
        // Setting the tick does not send clicked, so the pages have to be queued explicitly here.
        // Certificate boxes need the tick alone.
        boxes_.value(index)->setChecked(true);
        // Its pages went out of the queue with the run: they are queued again for the next one.
        if (index < kCoiBase)
            if (QString e = QueueBoxPages(index); !e.isEmpty())
                ShowMessage(e, QStringLiteral("Print Forms"), MsgIcon::Error);
    }
}

void PrintScreen::OfferToOpenPdf()
{
    const QString shown = QDir::toNativeSeparators(pdfFile_);
    if (auto *main = qobject_cast<QMainWindow *>(window()); main && main->statusBar())
        main->statusBar()->showMessage(QStringLiteral("Forms saved to ") + shown);
    if (ShowMessage(QStringLiteral("The forms were saved to\n%1\n\nOpen the file now?").arg(shown),
                    QStringLiteral("Print Forms"), MsgIcon::Question,
                    MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // Opening is tried only when a viewer is known. Either failure leads to the same message,
    // which repeats the path because the file itself has been saved.
    if (!PdfViewerInstalled() || !QDesktopServices::openUrl(QUrl::fromLocalFile(pdfFile_)))
        ShowMessage(QStringLiteral("No program to show PDF files was found on this computer, so "
                                   "the file could not be opened. The forms were saved to\n%1\n\n"
                                   "Open it with a PDF viewer, or copy it to a computer that has "
                                   "one.")
                        .arg(shown),
                    QStringLiteral("Print Forms"), MsgIcon::Information);
}

// Boxes that are already ticked are passed over, so their pages are not queued a second time.
// Certificate boxes only get their tick, as with a click.
void PrintScreen::SelectAll()
{
    for (const PrintBox &b : PrintBoxes()) {
        QCheckBox *box = boxes_.value(b.index);
        if (!box || box->isChecked())
            continue;
        // The market form is left out without its notice when the project does not need it.
        if (b.index == 4 && !ProjectNeedsMarketSections())
            continue;
        box->setChecked(true);
        if (b.index < kCoiBase)
            OnBoxClicked(b.index, true);
    }
    UpdatePrintButton();
}

// The reverse of SelectAll: it touches only ticked boxes, so OnBoxClicked is not asked to remove
// the pages of a form that was not chosen.
void PrintScreen::ClearAll()
{
    for (const PrintBox &b : PrintBoxes()) {
        QCheckBox *box = boxes_.value(b.index);
        if (!box || !box->isChecked())
            continue;
        box->setChecked(false);
        if (b.index < kCoiBase)
            OnBoxClicked(b.index, false);
    }
    UpdatePrintButton();
}

// Called for each printed file, but acts only on one that is the first page of a box; other files
// give a negative index. A box is thus cleared early in its form, and if a later page fails
// RetickBoxes sets it again.
void PrintScreen::UncheckPrintedBox(const QString &reportFile)
{
    const int index = BoxOfFirstPage(reportFile);
    if (index < 0)
        return;
    // One report serves all three certificates, so they are cleared together and there is nothing
    // to take out of the queue through OnBoxClicked.
    if (index == kCoiBase) {
        for (int i = 0; i < 3; ++i)
            Coi(i)->setChecked(false);
        UpdatePrintButton();
        return;
    }
    // The box's normal click handling: while the run is active its later pages stay queued.
    boxes_.value(index)->setChecked(false);
    OnBoxClicked(index, false);
}

void RegisterPrintScreen()
{
    RegisterScreen(30, [](QWidget *parent) { return new PrintScreen(parent); });
}

} // namespace qv

#pragma once
// The print screen "Print Forms" (frmPrint, section 30): the boxes of the application package
// and the processing forms, the certificate of incumbency, the destination, and "Start
// Printing", which runs the print queue page by page through the transfer fills and the report
// engine to the preview window, the printer or one PDF file.
#include "printing/printrun.h"
#include "screens/printing/reportpreview.h"

#include <memory>

#include <QHash>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qv {

class PrintScreen : public QWidget {
    Q_OBJECT
public:
    enum Destination { kPreview = 0, kPrinter = 1, kPdf = 2 };

    explicit PrintScreen(QWidget *parent = nullptr);
    ~PrintScreen() override;

    QCheckBox *Box(int index) const { return boxes_.value(index); }            // chkPage1(index)
    QCheckBox *Coi(int index) const { return boxes_.value(kCoiBase + index); } // chkCOI(index)
    QPushButton *PrintButton() const { return cmdPrint_; }
    // "Package Review (N errors, M warnings)": opens the review window; never blocks printing.
    QPushButton *ReviewButton() const { return cmdReview_; }
    void UpdateReviewButton();
    QLabel *RedMark(int index) const { return marks_.value(index); } // lblA(index)
    QRadioButton *DestinationButton(Destination d) const;
    // "PDF/A (for archiving)" beside the PDF destination (a stored setting).
    QCheckBox *PdfABox() const { return pdfa_; }
    QPushButton *SelectAllButton() const { return cmdSelectAll_; }
    QPushButton *ClearAllButton() const { return cmdClearAll_; }
    // Tick every form box (and queue its pages) / untick every box, as the user's clicks would.
    void SelectAll();
    void ClearAll();
    Destination CurrentDestination() const;

    // "Start Printing" is enabled exactly when a box is ticked.
    void UpdatePrintButton();
    // The print run over the queue (to the printer already chosen, when there is one). Boxes
    // whose pages did not print keep their ticks and their pages stay queued.
    void PrintQueue(std::unique_ptr<PrinterRun> printer = nullptr);
    // Unticks the box whose first page this file is (all three certificate boxes for 6150-7.rpt).
    void UncheckPrintedBox(const QString &reportFile);
    const RunResult &LastRun() const { return lastRun_; }

    // Replaces the assignment agreement window shown before box 15 queues its pages (tests).
    static std::function<void(QWidget *parent)>
    SetAssignmentDialogHook(std::function<void(QWidget *parent)> hook);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The parts of the screen, top to bottom: the two lists of forms, the internal-use note and
    // the destination row with the buttons.
    QGridLayout *MakeFormLists();
    QHBoxLayout *MakeNote();
    QHBoxLayout *MakeDestinationRow();
    // Names a red mark lblA(n), the next number, and keeps it.
    QLabel *AddMark(QLabel *label);
    void OnBoxClicked(int index, bool ticked);
    void OnStartPrinting();
    void ShowRedMarks();
    QList<int> TickedBoxes() const;
    // Ticks again the boxes of tickedBefore with a page among failedFiles (all of them when
    // failedFiles is empty) and queues their pages again.
    void RetickBoxes(const QList<int> &tickedBefore, const QStringList &failedFiles);
    // After a PDF run: where the file is, on the status bar, and a question to open it.
    void OfferToOpenPdf();

    QHash<int, QCheckBox *> boxes_;
    QHash<int, QLabel *> marks_;
    QPushButton *cmdPrint_ = nullptr;
    QPushButton *cmdReview_ = nullptr;
    QButtonGroup *destination_ = nullptr;
    QCheckBox *pdfa_ = nullptr;
    QPushButton *cmdSelectAll_ = nullptr;
    QPushButton *cmdClearAll_ = nullptr;
    RunResult lastRun_;
    QString pdfFile_;
};

// Registers the print screen with the dispatcher as section 30.
void RegisterPrintScreen();

} // namespace qv

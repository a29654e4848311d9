#pragma once
// The report engine: reads a page definition (a plain-text file of AppPath/reports, format in
// resources/reports/README.md), fetches the data it names (project tables of the working
// database, transfer tables of the code database, AGCY_GLOBAL of the global database, the
// attachment rows), lays it out on Letter paper and paints it. A definition that cannot be read,
// or names a table or column that does not exist, is refused as a whole, before anything is
// painted, with an error text that names the file.
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <memory>

class QIODevice;
class QPainter;
class QPagedPaintDevice;
class QPdfWriter;

namespace qv {

// Layout units are tenths of a point; a Letter page is 6120 x 7920 of them.
inline constexpr double kPageWidth = 6120;
inline constexpr double kPageHeight = 7920;

// The room between a table cell's rule and its text: left and right, top and bottom.
inline constexpr double kCellPadX = 40;
inline constexpr double kCellPadY = 22;
// The room above and below the text of a line of a "ledger" table, which has no cell frames.
inline constexpr double kLedgerPadY = 6;

enum class FontRole {
    Label,
    Value,
    Text,
    Note,
    Heading,
    Title,
    Subtitle,
    Small,
    TableHead,
    Cell,
    Bold,
    Mark
};

struct DrawOp {
    enum Kind { Text, Rect, Fill, Line } kind = Text;
    QRectF rect; // Line: from topLeft to bottomRight
    QString text;
    FontRole font = FontRole::Value;
    int align = 0;    // Qt::Alignment flags for Text
    double pen = 6;   // line width for Rect / Line
    int gray = 0;     // fill gray level 0..255 for Fill
    double scale = 1; // Text: the font's size times this (an amount shrunk to fit its box)
};

// The texts of a box's value as printed, never outside the box: a number too wide for the box
// in a smaller type (down to kMinNumberScale) or else as a row of "#", other texts wrapped at
// blanks and hyphens and cut to maxLines, the last line shown then ending in "...". A word
// wider than the box prints the whole text in a smaller type (down to kMinWordScale; only a word
// more than twice the box's width is cut). *scale is the type size factor.
inline constexpr double kMinNumberScale = 0.6;
inline constexpr double kMinWordScale = 0.5;
QStringList FitToBox(const QString &text, FontRole role, double width, int maxLines, double *scale);

// A column heading as printed: wrapped at spaces only, never inside a word; a word wider than the
// column prints the whole heading in a smaller type (down to kMinHeadingScale). *scale is the type
// size factor.
inline constexpr double kMinHeadingScale = 0.5;
QStringList FitHeading(const QString &text, FontRole role, double width, double *scale);

struct LaidOutPage {
    QList<DrawOp> ops;
    QList<int> labelOps; // the ops that print the page label (top right and foot)
};

struct LaidOutReport {
    QString error;            // empty when the report could be laid out
    QList<LaidOutPage> pages; // physical pages (a long list continues on further pages)
    // The definition's header: form number, title, subtitle and page label ("Page 5 of 5").
    QString form, title, subtitle, pageLabel;
};

// Lays out the definition file with the current data of the three databases.
LaidOutReport LayoutReportFile(const QString &path);
// The same from definition text (fileName only names it in error texts).
LaidOutReport LayoutReportText(const QString &text, const QString &fileName);

// The font a text is drawn in: its role's font, shrunk by the text's scale.
QFont FontOfText(const DrawOp &op);

// Paints one laid-out page on a painter whose device is a whole Letter page.
void PaintReportPage(QPainter &painter, const LaidOutPage &page);

// Where printed pages go: each laid-out page is painted on the next page of the device.
class PageSink {
public:
    virtual ~PageSink() = default;
    // Paints the pages; returns an error text, empty on success.
    QString Print(const LaidOutReport &report);
    virtual QString Finish() { return {}; }

protected:
    // The painter of the next page, or nullptr with *error set.
    virtual QPainter *NextPage(QString *error) = 0;
};

struct PdfOptions {
    QString title;     // the document's title (empty: a general one)
    QString creator;   // the program that made it (empty: the program's name)
    bool pdfa = false; // PDF/A-1b, for archiving
};

// All pages of a run into one PDF file, Letter paper; or into memory, when memory is given (the
// path then only names the document in error texts).
class PdfSink : public PageSink {
public:
    explicit PdfSink(const QString &path, const PdfOptions &options = {},
                     QIODevice *memory = nullptr);
    ~PdfSink() override;
    QString Finish() override;
    int PageCount() const { return pages_; }

protected:
    QPainter *NextPage(QString *error) override;

private:
    QString path_;
    PdfOptions options_;
    QIODevice *memory_ = nullptr;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    int pages_ = 0;
};

// Pages onto any paged device (a printer, the preview's printer): the caller owns the device.
class DeviceSink : public PageSink {
public:
    explicit DeviceSink(QPagedPaintDevice *device);
    ~DeviceSink() override;
    QString Finish() override;

protected:
    QPainter *NextPage(QString *error) override;

private:
    QPagedPaintDevice *device_;
    std::unique_ptr<QPainter> painter_;
};

} // namespace qv

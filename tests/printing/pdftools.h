#pragma once
// Reading a printed PDF back the way a reader sees it: its text through pdftotext, sheet by
// sheet, and the output of the other poppler and qpdf tools.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace printtest {

// The standard output of a tool run on the file (empty when the tool cannot run).
inline QString ToolOutput(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString PdfText(const QString &pdf)
{
    // Whether a font draws "fi" as one ligature glyph depends on which file of the font the
    // machine picks; the printed words are the same.
    QString text = ToolOutput(QStringLiteral("pdftotext"),
                              {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const std::pair<char16_t, const char *> ligatures[] = {
        {0xFB00, "ff"}, {0xFB01, "fi"}, {0xFB02, "fl"}, {0xFB03, "ffi"}, {0xFB04, "ffl"}};
    for (const auto &[glyph, letters] : ligatures)
        text.replace(QChar(glyph), QLatin1String(letters));
    return text;
}

// The text of each sheet, without the empty tail pdftotext leaves after the last form feed.
inline QStringList PdfSheets(const QString &pdf)
{
    QStringList sheets = PdfText(pdf).split(QLatin1Char('\f'));
    while (!sheets.isEmpty() && sheets.last().trimmed().isEmpty())
        sheets.removeLast();
    return sheets;
}

} // namespace printtest

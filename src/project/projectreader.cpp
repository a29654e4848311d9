// Reading project files: the file is read a block at a time, each block decoded and its lines
// stored as they arrive, so neither the file nor its rows are ever held whole.
#include "rules/cp1252.h"
#include "db/moddb.h"
#include "project/projectfile.h"
#include "project/restorer.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringDecoder>
#include <algorithm>
#include <functional>

namespace qv {

namespace {

constexpr qint64 kBlockBytes = qint64(1) << 18;
const QString kNoLineEnd =
    QStringLiteral("the last line has no line end: the file may be cut short");

bool ByLine(const LineProblem &a, const LineProblem &b)
{
    return a.line < b.line;
}

// The SQLite connection under a Qt connection, or null when it is none.
sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.constData());
    return nullptr;
}

// Cuts decoded text into lines as it arrives and has the restorer apply each one. Line ends are
// CR LF (or LF alone); a file whose line ends are all carriage returns alone (no line feed
// anywhere) is read line by line too, never as one value: the writer turns every break inside a
// value into "|CR|", so a bare carriage return can only end a line.
class LineReader {
public:
    // charsetChecked: the text was decoded from another character set, so a line may hold
    // characters a project file cannot hold.
    LineReader(Restorer &restorer, ReadResult &result, bool charsetChecked)
        : restorer_(restorer), result_(result), charsetChecked_(charsetChecked)
    {}

    // The text that follows what was given before.
    void Feed(QStringView text)
    {
        if (!carry_.isEmpty()) {
            // The line a previous block began.
            const qsizetype lineFeed = text.indexOf(u'\n');
            if (lineFeed < 0) {
                carry_ += text;
                return;
            }
            carry_ += text.first(lineFeed);
            seenLineFeed_ = true;
            Line(carry_);
            carry_.clear();
            text = text.sliced(lineFeed + 1);
        }
        qsizetype start = 0;
        for (qsizetype end; (end = text.indexOf(u'\n', start)) >= 0; start = end + 1) {
            seenLineFeed_ = true;
            Line(text.sliced(start, end - start));
        }
        carry_ = text.sliced(start).toString();
    }

    // The end of the text: what follows the last line end.
    void Finish()
    {
        if (carry_.isEmpty())
            return;
        const QString rest = std::exchange(carry_, QString());
        if (!seenLineFeed_ && rest.contains(u'\r')) {
            result_.notices.append(LineProblem{
                1,
                QStringLiteral(
                    "the line ends are carriage returns alone: the file was read line by line")});
            const QList<QStringView> lines = QStringView(rest).split(u'\r');
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                Line(lines[i]);
            if (!lines.last().isEmpty())
                LastLine(lines.last());
            return;
        }
        LastLine(rest);
    }

private:
    // Every line the writer writes ends with its line end: without one the file may have been cut
    // short in the middle of a value.
    void LastLine(QStringView line)
    {
        result_.warnings.append(LineProblem{lineNumber_ + 1, kNoLineEnd});
        Line(line);
    }

    void Line(QStringView line)
    {
        ++lineNumber_;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            return;
        if (charsetChecked_ && !IsWindows1252Text(line.toString())) {
            result_.rejected.append(LineProblem{
                lineNumber_, QStringLiteral("the line holds characters outside Windows-1252, "
                                            "which a project file cannot hold")});
            return;
        }
        const QString problem = restorer_.Apply(line, lineNumber_);
        const QString retired = restorer_.TakeRetired();
        const QString warning = restorer_.TakeWarning();
        if (!problem.isEmpty()) {
            result_.rejected.append(LineProblem{lineNumber_, problem});
        } else if (restorer_.TakeSkipped()) {
            const QString text = line.toString();
            result_.skipped.append(LineProblem{
                lineNumber_,
                !retired.isEmpty()
                    ? retired
                    : QStringLiteral("the working database has no column %1.%2")
                          .arg(Abbreviated(LineField(text, 1)), Abbreviated(LineField(text, 2)))});
        } else {
            ++result_.applied;
            if (!retired.isEmpty())
                result_.notices.append(LineProblem{lineNumber_, retired});
            if (!warning.isEmpty())
                result_.warnings.append(LineProblem{lineNumber_, warning});
        }
    }

    Restorer &restorer_;
    ReadResult &result_;
    const bool charsetChecked_;
    QString carry_; // the start of a line whose end has not come yet
    bool seenLineFeed_ = false;
    int lineNumber_ = 0;
};

// Gives the text of the file to the line reader; returns an error text when the file could not
// be read to its end.
using TextSource = std::function<QString(LineReader &)>;

// Reads the lines of a text into the working database in one transaction; seed carries what was
// found before the lines (a byte-order mark). A source that fails leaves the database as it was.
ReadResult ReadLines(const TextSource &source, const ReadOptions &options, ReadResult result,
                     bool charsetChecked)
{
    QSqlDatabase db = WorkingDb();
    sqlite3 *handle = db.isOpen() ? SqliteHandle(db) : nullptr;
    if (!handle) {
        result.error = QStringLiteral("The working database is not open");
        return result;
    }
    Transaction transaction(db);
    if (!transaction.Begun()) {
        result.error = QStringLiteral("Could not start reading: %1").arg(db.lastError().text());
        return result;
    }
    if (options.clearFirst)
        if (QString e = ClearWorkingDatabase(options.status); !e.isEmpty()) {
            result.error = e;
            return result;
        }
    QList<LineProblem> refused;
    {
        Restorer restorer(db, handle);
        LineReader reader(restorer, result, charsetChecked);
        if (QString e = source(reader); !e.isEmpty())
            return ReadResult{e, 0, {}, {}, {}, {}};
        reader.Finish();
        refused = restorer.Flush();
    }
    if (!refused.isEmpty()) {
        result.applied -= int(refused.size());
        result.rejected.append(refused);
        std::sort(result.rejected.begin(), result.rejected.end(), ByLine);
        // A line the database refused is no longer one to warn about.
        QSet<int> refusedLines;
        for (const LineProblem &p : refused)
            refusedLines.insert(p.line);
        result.warnings.removeIf(
            [&](const LineProblem &p) { return refusedLines.contains(p.line); });
    }
    std::sort(result.warnings.begin(), result.warnings.end(), ByLine);
    if (!transaction.Commit()) {
        result.error = QStringLiteral("Could not store the project: %1").arg(db.lastError().text());
        result.applied = 0;
    }
    return result;
}

// Reads what is left of the file a block at a time, at most limit bytes in all (a file that grows
// while it is read never makes the reading grow with it), and hands every block to take. Returns
// an error text.
QString ReadBlocks(QFile &file, qint64 limit, const std::function<void(QByteArrayView)> &take)
{
    const QString name = PrintableFileName(file.fileName());
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n < 0 || file.error() != QFileDevice::NoError)
            return QStringLiteral("Could not read %1: %2").arg(name, file.errorString());
        if (n == 0)
            return {};
        total += n;
        if (total > limit)
            return QStringLiteral("Could not read %1: the file changed while it was read")
                .arg(name);
        take(QByteArrayView(block.constData(), n));
    }
}

// The length of the start of bytes that ends with a whole UTF-8 sequence: a sequence that the end
// of a block cuts is decoded with the next block.
qsizetype WholeUtf8Length(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, n); ++back) {
        const uchar c = uchar(bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    return n;
}

// Decodes UTF-8 that arrives in blocks; an invalid sequence anywhere (or cut by the end) is an
// error.
class Utf8Blocks {
public:
    QString Decode(QByteArrayView block)
    {
        held_ += block;
        const qsizetype whole = WholeUtf8Length(held_);
        const QString text = DecodeWhole(QByteArrayView(held_).first(whole));
        held_.remove(0, whole);
        return text;
    }
    // What is left at the end.
    QString Finish() { return DecodeWhole(std::exchange(held_, QByteArray())); }
    bool HasError() const { return error_; }

private:
    QString DecodeWhole(QByteArrayView bytes)
    {
        // A byte-order mark is dropped only at the start of the text, as one decoding of the
        // whole would.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               first_ ? QStringDecoder::Flag::Stateless
                                      : QStringDecoder::Flag::Stateless |
                                            QStringDecoder::Flag::ConvertInitialBom);
        if (!bytes.isEmpty())
            first_ = false;
        QString text = decoder.decode(bytes);
        error_ = error_ || decoder.hasError();
        return text;
    }

    QByteArray held_;
    bool first_ = true;
    bool error_ = false;
};

// True when the rest of the file (at most limit bytes) is valid UTF-8; the file is left where it
// was. error gets the reason the file could not be read, if it could not.
bool RestIsUtf8(QFile &file, qint64 limit, QString *error)
{
    const qint64 start = file.pos();
    Utf8Blocks utf8;
    *error = ReadBlocks(file, limit, [&](QByteArrayView block) { utf8.Decode(block); });
    utf8.Finish();
    file.seek(start);
    return error->isEmpty() && !utf8.HasError();
}

} // namespace

ReadResult ReadProjectText(const QString &text, const ReadOptions &options)
{
    return ReadLines(
        [&](LineReader &reader) {
            reader.Feed(text);
            return QString();
        },
        options, ReadResult{}, false);
}

ReadResult ReadProjectFile(const QString &path, const ReadOptions &options)
{
    ReadResult result;
    const QString name = PrintableFileName(path);
    // Only a regular file is read: a device or a pipe would never end (and a pipe would block
    // the open itself).
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        result.error = QStringLiteral("Could not open %1: it is not a regular file").arg(name);
        return result;
    }
    if (info.size() > kMaxProjectFileBytes) {
        result.error =
            QStringLiteral(
                "Could not read %1: the file is %2 MB; a project file may hold at most %3 MB")
                .arg(name)
                .arg(info.size() >> 20)
                .arg(kMaxProjectFileBytes >> 20);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Could not open %1: %2").arg(name, file.errorString());
        return result;
    }
    qint64 limit = std::min(info.size(), kMaxProjectFileBytes);
    // A UTF-8 byte-order mark (put there by an editor) is no part of the first line: it is skipped
    // and told, and the file is read as UTF-8 when it is that.
    static const QByteArray bom("\xEF\xBB\xBF");
    if (file.peek(bom.size()) == bom) {
        file.seek(bom.size());
        limit = std::max<qint64>(0, limit - bom.size());
        QString error;
        const bool utf8 = RestIsUtf8(file, limit, &error);
        if (!error.isEmpty()) {
            result.error = error;
            return result;
        }
        if (utf8) {
            result.notices.append(LineProblem{
                1, QStringLiteral("a UTF-8 byte-order mark before the first line was skipped; "
                                  "the file was read as UTF-8")});
            return ReadLines(
                [&](LineReader &reader) {
                    Utf8Blocks decoder;
                    const QString e = ReadBlocks(file, limit, [&](QByteArrayView block) {
                        reader.Feed(decoder.Decode(block));
                    });
                    reader.Feed(decoder.Finish());
                    return e;
                },
                options, result, true);
        }
        result.notices.append(LineProblem{
            1, QStringLiteral("a UTF-8 byte-order mark before the first line was skipped")});
    }
    return ReadLines(
        [&](LineReader &reader) {
            return ReadBlocks(file, limit, [&](QByteArrayView block) {
                reader.Feed(DecodeWindows1252(QByteArray::fromRawData(block.data(), block.size())));
            });
        },
        options, result, false);
}

} // namespace qv

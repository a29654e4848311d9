/*
 * Converts between single bytes and UTF-16 units one for one. Only 0x80..0x9F goes through the
 * table; all other bytes equal their code points. Encoding and the text check both rest on ByteOf,
 * so they agree on what fits.
 */
#include "rules/cp1252.h"

#include <array>

namespace qv {
namespace {

// 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined (kept as the same code point).
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int ByteOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The second test lets undefined bytes survive a round trip: U+0081 gives 0x81. U+0080 finds
    // no match, because its slot holds U+20AC, and ends in -1.
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == u || (kHighTable[i] == 0 && u == 0x80 + i))
            return 0x80 + i;
    return -1;
}

} // namespace

QString DecodeWindows1252(const QByteArray &bytes)
{
    QString out = QString::fromLatin1(bytes);
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && u < 0xA0 && kHighTable[u - 0x80] != 0)
            c = QChar(kHighTable[u - 0x80]);
    }
    return out;
}

QByteArray EncodeWindows1252(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *data = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            data[i] = char(u);
        } else {
            const int b = ByteOf(text[i]);
            data[i] = b < 0 ? '?' : char(b);
        }
    }
    return out;
}

bool IsWindows1252Char(QChar c)
{
    return ByteOf(c) >= 0;
}

bool IsWindows1252Text(const QString &text)
{
    for (const QChar c : text)
        if (!IsWindows1252Char(c))
            return false;
    return true;
}

} // namespace qv

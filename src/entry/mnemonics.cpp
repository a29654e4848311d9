#include "entry/mnemonics.h"

#include <QList>

namespace qv {

QSet<QChar> MenuBarMnemonics()
{
    return {QLatin1Char('F'), QLatin1Char('E'), QLatin1Char('H'), QLatin1Char('N')};
}

QChar MnemonicOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toUpper();
        ++i; // "&&" is a plain ampersand
    }
    return {};
}

QString PlainCaption(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out.append(caption[i]);
    }
    return out;
}

QString WithMnemonic(const QString &caption, QSet<QChar> &taken)
{
    if (const QChar own = MnemonicOf(caption); !own.isNull()) {
        taken.insert(own);
        return caption;
    }
    // Places of the caption's letters and digits, word starts first.
    QList<qsizetype> starts, others;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            ++i; // the second half of "&&"
            continue;
        }
        if (!caption[i].isLetterOrNumber() || caption[i].unicode() > 0x7F)
            continue;
        const bool wordStart = i == 0 || !caption[i - 1].isLetterOrNumber();
        (wordStart ? starts : others).append(i);
    }
    for (const qsizetype i : starts + others) {
        const QChar key = caption[i].toUpper();
        if (taken.contains(key))
            continue;
        taken.insert(key);
        return caption.left(i) + QLatin1Char('&') + caption.mid(i);
    }
    return caption;
}

} // namespace qv

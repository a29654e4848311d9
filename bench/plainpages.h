// The floor of a print run: the run's sheets drawn again with plain QPainter calls on a
// QPdfWriter.
#pragma once

#include "printing/reportengine.h"

#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace bench {

// The floor: the same sheets drawn again with plain QPainter calls on a QPdfWriter, every text
// with its own string and font, every rule and band: what painting the run's pages costs at the
// least. The fonts are made before the clock starts; a font or pen is set only when it changes.
inline double PlainPages(const QString &pdf, const QList<qv::LaidOutPage> &pages)
{
    QList<QFont> fonts;
    for (const qv::LaidOutPage &page : pages)
        for (const qv::DrawOp &op : page.ops)
            if (op.kind == qv::DrawOp::Text)
                fonts.append(qv::FontOfText(op));
    QElapsedTimer t;
    t.start();
    QPdfWriter w(pdf);
    w.setPageSize(QPageSize(QPageSize::Letter));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setResolution(720);
    QPainter p(&w);
    qsizetype font = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0)
            w.newPage();
        for (const qv::DrawOp &op : pages[i].ops) {
            switch (op.kind) {
            case qv::DrawOp::Text:
                if (p.font() != fonts[font])
                    p.setFont(fonts[font]);
                ++font;
                if (const QPen pen(QColor(op.gray, op.gray, op.gray)); p.pen() != pen)
                    p.setPen(pen);
                p.drawText(op.rect, op.align | Qt::TextSingleLine, op.text);
                break;
            case qv::DrawOp::Rect:
                if (p.pen() != QPen(Qt::black, op.pen))
                    p.setPen(QPen(Qt::black, op.pen));
                p.drawRect(op.rect);
                break;
            case qv::DrawOp::Fill:
                p.fillRect(op.rect, QColor(op.gray, op.gray, op.gray));
                break;
            case qv::DrawOp::Line:
                if (p.pen() != QPen(Qt::black, op.pen))
                    p.setPen(QPen(Qt::black, op.pen));
                p.drawLine(op.rect.topLeft(), op.rect.bottomRight());
                break;
            }
        }
    }
    p.end();
    return t.nsecsElapsed() / 1e6;
}

} // namespace bench

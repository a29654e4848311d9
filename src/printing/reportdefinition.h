#pragma once
// A page definition as read from its file (format in resources/reports/README.md): the header
// lines and the blocks from top to bottom. Read by ParseDefinition, laid out by the Layouter.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <qnamespace.h>

namespace qv {

// One box of a row: a framed label and value, or a box of check boxes.
struct Cell {
    bool checks = false;
    double width = 0; // percent of the row; 0 shares what the others leave
    int lines = 1;
    int align = Qt::AlignLeft;
    QString label;
    QString value;
    QList<QPair<QString, QString>> options; // caption, mark expression
};

struct Column {
    double width = 0;
    int align = Qt::AlignLeft;
    QString header;
    QString value;
};

struct Block {
    enum Kind {
        Heading,
        Row,
        Text,
        Note,
        Bold,
        Center,
        Table,
        Attachments,
        Sign,
        Space
    } kind = Text;
    int line = 0;
    QString text;
    QList<Cell> cells;
    int slotCount = 0;
    QString source, filterColumn, filterValue, orderColumn, empty;
    QString breakColumn; // a new page (caption evaluated anew) where this column's value changes
    bool ledger = false; // lines without cell frames, a rule under each: a long list of figures
    QString entered;     // a line whose "entered" template is empty prints blank: nothing entered
    QList<Column> columns;
    QStringList signs;
    double space = 0;
};

struct Definition {
    QString form, title, subtitle, page;
    QList<Block> blocks;
};

// Reads definition text into *def; returns an error text ("line 12: ...") or empty.
QString ParseDefinition(const QString &text, Definition *def);

} // namespace qv

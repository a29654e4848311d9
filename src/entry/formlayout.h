#pragma once
// Small layout helpers shared by the applicant screens, so every form has the same look: a bold
// title, framed groups, right-aligned captions beside their fields.
#include <QList>
#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace qv {

class GridView;
struct GridDef;

QLabel *ScreenTitle(const QString &objectName, const QString &text, QWidget *parent);
// The screen's column of frames: its margins and spacing, the bold title "lblTitle" at the top.
QVBoxLayout *ScreenColumn(QWidget *screen, const QString &title, int spacing = 8);
QGroupBox *Frame(const QString &objectName, const QString &title, QWidget *parent);
// The texts inside a frame in the regular font (the frame's title alone is bold).
void RegularTexts(QWidget *frame);
QLabel *Caption(const QString &objectName, const QString &text, QWidget *parent);
// Margins and spacing of a form grid.
void FormGrid(QGridLayout *grid);
// A caption at labelColumn and its field right of it, spanning fieldSpan columns.
void AddRow(QGridLayout *grid, int row, QLabel *caption, QWidget *field, int labelColumn,
            int fieldSpan);
// A field as wide as the given number of characters.
QWidget *Narrow(QLineEdit *field, int characters);
// Sets the tab order of a screen's controls as listed: a choice set is tabbed through the buttons
// it offers, a control that takes no focus (a computed field) stays out of the chain.
void ChainTabOrder(const QList<QWidget *> &order);
// A grid of the screen in a frame titled with its grid caption, added to a column layout with
// stretch: the model is filled from its table.
GridView *FramedGrid(QWidget *screen, QVBoxLayout *outer, const QString &frameName,
                     const QString &caption, GridDef def, int minimumHeight = 150);

} // namespace qv

#pragma once
// Small layout helpers shared by the applicant screens, so every form has the same look: a bold
// title, framed groups, right-aligned captions beside their fields.
#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace qv {

QLabel *ScreenTitle(const QString &objectName, const QString &text, QWidget *parent);
QGroupBox *Frame(const QString &objectName, const QString &title, QWidget *parent);
QLabel *Caption(const QString &objectName, const QString &text, QWidget *parent);
// Margins and spacing of a form grid.
void FormGrid(QGridLayout *grid);
// A caption at labelColumn and its field right of it, spanning fieldSpan columns.
void AddRow(QGridLayout *grid, int row, QLabel *caption, QWidget *field, int labelColumn, int fieldSpan);
// A field as wide as the given number of characters.
QWidget *Narrow(QLineEdit *field, int characters);

} // namespace qv

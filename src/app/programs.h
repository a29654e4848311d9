#pragma once
// Starting the desktop's own helper programs (calculator, system information): the first program
// of a short list found on PATH.
#include <QStringList>

namespace qv {

inline const QStringList kCalculators{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                      QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"),
                                      QStringLiteral("xcalc")};
inline const QStringList kSystemInfoPrograms{
    QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
    QStringLiteral("lshw-gtk")};

// The full path of the first program of the list found on PATH, or an empty text.
QString FirstProgramOnPath(const QStringList &names);
// Starts it detached; false when none was found or it did not start.
bool StartFirstProgram(const QStringList &names);

} // namespace qv

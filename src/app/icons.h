#pragma once
// The shell's own pictures (resources/icons/<name>.svg). Each size of each is drawn once and kept:
// for the run, and as a file in the user's cache folder for the runs after (named by the SVG's
// digest). Every window that shows a picture shares the one icon.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qv {

// The icon of the picture named so ("check" for ":/icons/check.svg").
const QIcon &ShellIcon(const QString &name);
// The picture drawn size × size pixels.
QPixmap ShellPixmap(const QString &name, int size);

} // namespace qv

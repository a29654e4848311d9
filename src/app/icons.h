#pragma once
// The shell's own pictures (resources/icons/<name>.svg). Each is read from its SVG once per run
// and each size of it drawn once: every window that shows a picture shares the one icon.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qv {

// The icon of the picture named so ("check" for ":/icons/check.svg").
const QIcon &ShellIcon(const QString &name);
// The picture drawn size × size pixels.
QPixmap ShellPixmap(const QString &name, int size);

} // namespace qv

#include "app/icons.h"

#include <QCoreApplication>
#include <QHash>

namespace qv {

namespace {

struct Pictures {
    QHash<QString, QIcon> icons;
    QHash<QPair<QString, int>, QPixmap> pixmaps;
};

Pictures &Cache()
{
    static Pictures pictures;
    return pictures;
}

// The pictures go when the application ends, while the icon engine that drew them is still there;
// the first picture of an application asks for that.
void ForgetWhenTheApplicationEnds()
{
    if (Cache().icons.isEmpty())
        qAddPostRoutine([] { Cache() = Pictures{}; });
}

} // namespace

const QIcon &ShellIcon(const QString &name)
{
    auto it = Cache().icons.find(name);
    if (it == Cache().icons.end()) {
        ForgetWhenTheApplicationEnds();
        it = Cache().icons.insert(
            name, QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg")));
    }
    return *it;
}

QPixmap ShellPixmap(const QString &name, int size)
{
    const QPair<QString, int> key(name, size);
    auto it = Cache().pixmaps.find(key);
    if (it == Cache().pixmaps.end()) {
        const QIcon &icon = ShellIcon(name);
        it = Cache().pixmaps.insert(key, icon.pixmap(size, size));
    }
    return *it;
}

} // namespace qv

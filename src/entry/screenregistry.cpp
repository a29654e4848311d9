/*
 * Keeps one process-wide table from section index to factory: registering an index again replaces
 * its factory, and creating a screen calls the factory found there, with nullptr for an unknown
 * index.
 */
#include "entry/screenregistry.h"

#include <QHash>

namespace qv {
namespace {
QHash<int, ScreenFactory> &Factories()
{
    static QHash<int, ScreenFactory> factories;
    return factories;
}
} // namespace

void RegisterScreen(int sectionIndex, ScreenFactory factory)
{
    Factories().insert(sectionIndex, std::move(factory));
}

bool IsScreenRegistered(int sectionIndex)
{
    return Factories().contains(sectionIndex);
}

QWidget *CreateScreen(int sectionIndex, QWidget *parent)
{
    const auto it = Factories().constFind(sectionIndex);
    return it == Factories().constEnd() ? nullptr : (*it)(parent);
}

} // namespace qv

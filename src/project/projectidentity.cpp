/*
 * Turns the text a project is kept as into one of three states and back; a path that is too short
 * leaves both members at their defaults, which equals no project.
 */
#include "project/projectidentity.h"

#include "project/lifecycle.h"

namespace qv {

namespace {
constexpr qsizetype kShortestPath = 5;
}

ProjectIdentity ProjectIdentity::Untitled()
{
    ProjectIdentity p;
    p.untitled_ = true;
    return p;
}

ProjectIdentity ProjectIdentity::File(const QString &path)
{
    ProjectIdentity p;
    if (path.size() >= kShortestPath)
        p.path_ = path;
    return p;
}

ProjectIdentity ProjectIdentity::FromText(const QString &text)
{
    // Compared first: "New" has three characters, so File would turn it into no project.
    return text == kUntitledProjectText ? Untitled() : File(text);
}

QString ProjectIdentity::Text() const
{
    return untitled_ ? kUntitledProjectText : path_.value_or(QString());
}

QString ProjectIdentity::Title() const
{
    return untitled_ ? kUntitledProjectText : path_ ? FileTitleOf(*path_) : QString();
}

} // namespace qv

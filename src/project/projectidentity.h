#pragma once
// Which project is open: none, a project never saved (untitled), or a project file. The one rule
// that reads the project's name as the settings, the recovery record and the application state
// keep it as text: empty for none, "New" for an untitled project, else the file's path (a text
// shorter than five characters names no file, so no project).
#include <QString>
#include <optional>

namespace qv {

class ProjectIdentity {
public:
    ProjectIdentity() = default; // no project
    static ProjectIdentity Untitled();
    static ProjectIdentity File(const QString &path);
    static ProjectIdentity FromText(const QString &text);

    // The text form: "", "New" or the path.
    QString Text() const;
    bool IsOpen() const { return untitled_ || path_.has_value(); }
    bool IsUntitled() const { return untitled_; }
    // The project file's path; nullopt for an untitled project and for none.
    const std::optional<QString> &Path() const { return path_; }
    // The caption's name of the project: "New" for an untitled one, the file's name without
    // its extension for a file, empty for none.
    QString Title() const;

    bool operator==(const ProjectIdentity &) const = default;

private:
    std::optional<QString> path_;
    bool untitled_ = false;
};

// The text an untitled project is kept and shown as.
inline const QString kUntitledProjectText = QStringLiteral("New");

} // namespace qv

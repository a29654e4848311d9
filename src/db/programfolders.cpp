/*
 * Decides where a start finds its writable files and its read-only ones, then lays out and looks
 * up files by that choice. ChooseProgramFolders picks the two folders from the given path and the
 * executable's place, PrepareUserAppPath fills a user's folder from the templates, and ProgramFile
 * resolves single read-only files. That lookup reads one process-wide folder, which is empty until
 * SetProgramDataFolder has run, so the folder must be set before an installed file can be found.
 */
#include "db/programfolders.h"

#include "db/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qv {
namespace {

const QString kVersionFile = QStringLiteral("QV2000.version");

QString &DataFolder()
{
    static QString folder;
    return folder;
}

// Copies a template database to target through a new file renamed over the name, so a start
// that runs at the same moment never opens half a copy. The copy is the user's: read and write.
QString CopyTemplate(const QString &from, const QString &target)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("The database template %1 cannot be read: %2")
            .arg(QDir::toNativeSeparators(from), in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size() || !out.commit())
        return QStringLiteral("%1 cannot be written: %2")
            .arg(QDir::toNativeSeparators(target), out.errorString());
    // Set after the commit, because only then does the target name stand for the new file.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return {};
}

// A missing or unreadable version file gives an empty text. That differs from a real version, so a
// first start takes the same path as an upgrade. Trimming takes off the newline that
// PrepareUserAppPath writes after the version.
QString LaidOutVersion(const QString &appPath)
{
    QFile f(appPath + QLatin1Char('/') + kVersionFile);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

} // namespace

QString InstalledDataFolder(const QString &exeDir)
{
    // For exeDir /usr/bin this gives /usr/share/qv2000. The ".." is resolved in the text alone,
    // without following links.
    const QString folder = QDir::cleanPath(exeDir + QStringLiteral("/../share/qv2000"));
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString UserAppPath(const QString &userDataHome)
{
    return QDir::cleanPath(userDataHome + QStringLiteral("/QV2000"));
}

ProgramFolders ChooseProgramFolders(const QString &givenAppPath, const QString &exeDir,
                                    const QString &userDataHome)
{
    ProgramFolders f;
    f.dataFolder = InstalledDataFolder(exeDir);
    // A working database beside the executable marks a build folder. It outweighs an installed
    // data folder unless an app path was given.
    const bool buildFolder =
        QFileInfo::exists(exeDir + QLatin1Char('/') + DatabaseFileName(DbKind::Working));
    if (!givenAppPath.isEmpty())
        f.appPath = givenAppPath;
    else if (buildFolder || !f.Installed())
        f.appPath = exeDir;
    else
        f.appPath = UserAppPath(userDataHome);
    f.appPath = QDir(f.appPath).absolutePath();
    if (buildFolder && givenAppPath.isEmpty())
        f.dataFolder.clear(); // the build folder holds everything
    return f;
}

QString PrepareUserAppPath(const QString &appPath, const QString &dataFolder,
                           const QString &version)
{
    if (!QDir().mkpath(appPath))
        return QStringLiteral("The program folder %1 cannot be made.")
            .arg(QDir::toNativeSeparators(appPath));
    const bool upgraded = LaidOutVersion(appPath) != version;
    for (DbKind kind : {DbKind::Working, DbKind::Code, DbKind::Global}) {
        const QString name = DatabaseFileName(kind);
        const QString target = appPath + QLatin1Char('/') + name;
        // The code database holds the program's own lists (and the print queue of a run): a new
        // version brings its own. The other two hold the user's work and are kept.
        if (QFileInfo::exists(target) && !(upgraded && kind == DbKind::Code))
            continue;
        if (QString e = CopyTemplate(dataFolder + QStringLiteral("/templates/") + name, target);
            !e.isEmpty())
            return e;
    }
    // The stamp is written last: when a copy fails, the old version stays recorded and the next
    // start replaces the code database again.
    if (upgraded) {
        QSaveFile stamp(appPath + QLatin1Char('/') + kVersionFile);
        if (!stamp.open(QIODevice::WriteOnly) || stamp.write(version.toUtf8() + '\n') < 0 ||
            !stamp.commit())
            return QStringLiteral("%1 cannot be written: %2")
                .arg(QDir::toNativeSeparators(stamp.fileName()), stamp.errorString());
    }
    return {};
}

void SetProgramDataFolder(const QString &folder)
{
    DataFolder() = folder;
}

QString ProgramDataFolder()
{
    return DataFolder();
}

QString ProgramFile(const QString &appPath, const QString &relative)
{
    const QString own = appPath + QLatin1Char('/') + relative;
    if (DataFolder().isEmpty() || QFileInfo::exists(own))
        return own;
    const QString installed = DataFolder() + QLatin1Char('/') + relative;
    return QFileInfo::exists(installed) ? installed : own;
}

} // namespace qv

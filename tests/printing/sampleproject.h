#pragma once
// A variant of the sample project for print tests: the sample is read into scratch databases,
// changed by the test (rows written straight into the working database), and written to a
// project file that the batch print then reads like any other.
#include "db/moddb.h"
#include "project/projectfile.h"
#include "db/scratchdb.h"

#include <QString>
#include <functional>

namespace printtest {

inline QString WriteSampleVariant(const QString &path, const std::function<QString()> &change)
{
    const QString appPath = qEnvironmentVariable("QV_APP_PATH");
    qv::ScratchFolder scratch;
    if (!scratch.IsValid())
        return scratch.Error();
    QString e = qv::OpenScratchWorkingDb(appPath, scratch.Path());
    if (e.isEmpty())
        e = qv::OpenScratchCodeDb(appPath, scratch.Path());
    if (e.isEmpty())
        e = qv::OpenGlobalDbReadOnly(appPath, scratch.Path());
    if (e.isEmpty()) {
        qv::InitUnusedFieldList();
        const qv::ReadResult read = qv::ReadProjectFile(qEnvironmentVariable("QV_SOURCE_DIR") +
                                                        QStringLiteral("/samples/expansion.qv2"));
        e = read.Ok() ? change() : read.error;
    }
    if (e.isEmpty())
        e = qv::WriteProjectFile(path);
    qv::CloseDatabases();
    return e;
}

} // namespace printtest

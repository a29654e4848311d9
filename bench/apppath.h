#pragma once
// A fresh AppPath for the benchmarks that run the shell: the three databases created from the
// built-in schema and opened under the program's connection names, the application state put back
// to its start values with no "No Project Open" question, and every screen registered.
#include "screens/registration.h"
#include "entry/appstate.h"
#include "db/moddb.h"
#include "db/schema.h"
#include "project/sectionmarks.h"

#include <QString>

namespace bench {

// Returns an error text, empty on success.
inline QString OpenFreshAppPath(const QString &appPath)
{
    if (const QString e = qv::CreateAllDatabases(appPath); !e.isEmpty())
        return e;
    for (auto [name, kind] :
         {std::pair{qv::kWorkingDb, qv::DbKind::Working}, std::pair{qv::kCodeDb, qv::DbKind::Code},
          std::pair{qv::kGlobalDb, qv::DbKind::Global}})
        qv::OpenDatabaseFile(QLatin1String(name),
                             appPath + QLatin1Char('/') + qv::DatabaseFileName(kind));
    qv::App() = qv::AppState{};
    qv::App().appPath = appPath;
    qv::App().docsPath = appPath;
    qv::App().doNotShowNoProjectOpenMsg = true;
    qv::SectionMarks().fill(0);
    qv::RegisterAllScreens();
    return {};
}

} // namespace bench

/*
 * Builds the environment the tests run in: databases in a temporary directory, a replacement
 * message responder, and helpers for project files and single query values. The fixtures set
 * things up in their constructors and undo them in their destructors, so a test holds one for as
 * long as it needs it. A failed database setup is kept as text for Error() and not thrown, so a
 * test should check it first.
 */
#include "support/testsupport.h"

#include "rules/cp1252.h"
#include "db/moddb.h"
#include "db/schema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace qvtest {

TempAppPath::TempAppPath(bool open)
{
    error_ = qv::CreateAllDatabases(dir_.path());
    if (!error_.isEmpty() || !open)
        return;
    // Stops at the first database that fails to open, leaving its message in error_.
    for (auto [name, kind] :
         {std::pair{qv::kWorkingDb, qv::DbKind::Working}, std::pair{qv::kCodeDb, qv::DbKind::Code},
          std::pair{qv::kGlobalDb, qv::DbKind::Global}})
        if (!qv::OpenDatabaseFile(QLatin1String(name), File(qv::DatabaseFileName(kind)), &error_))
            return;
}

TempAppPath::~TempAppPath()
{
    // Runs before the members are destroyed, so the connections are closed by the time dir_
    // removes the files.
    qv::CloseDatabases();
}

FixtureWorkingDb::FixtureWorkingDb(const QString &schemaSql)
{
    const QString path = File(QStringLiteral("guar.db"));
    error_ = qv::CreateDatabaseFromSql(path, {{QStringLiteral("fixture.sql"), schemaSql}});
    if (error_.isEmpty())
        qv::OpenDatabaseFile(QLatin1String(qv::kWorkingDb), path, &error_);
}

FixtureWorkingDb::~FixtureWorkingDb()
{
    qv::CloseDatabases();
}

ScriptedMessages::ScriptedMessages(qv::MsgAnswer defaultAnswer) : default_(defaultAnswer)
{
    // The lambda captures this, so the responder must not outlive the object; the destructor puts
    // the previous one back.
    previous_ = qv::SetMessageResponder([this](const qv::Message &m) {
        seen_.append(m);
        return script_.isEmpty() ? default_ : script_.takeFirst();
    });
}

ScriptedMessages::~ScriptedMessages()
{
    qv::SetMessageResponder(previous_);
}

QStringList ScriptedMessages::Texts() const
{
    QStringList out;
    for (const auto &m : seen_)
        out.append(m.text);
    return out;
}

QStringList ScriptedMessages::Titles() const
{
    QStringList out;
    for (const auto &m : seen_)
        out.append(m.title);
    return out;
}

QByteArray ProjectBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += qv::EncodeWindows1252(l) + "\r\n";
    return out;
}

QStringList ProjectLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = qv::DecodeWindows1252(f.readAll());
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    // Splitting an empty text would give one empty line, not none.
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

QVariant Scalar(const QString &connection, const QString &sql)
{
    // The false keeps Qt from opening a closed connection as a side effect.
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

} // namespace qvtest

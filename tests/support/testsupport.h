#pragma once
// Shared fixtures of the test programs: a temporary AppPath with fresh databases opened under the
// program's connection names, and a message responder that records every message and answers
// from a script.
#include "rules/message.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace qvtest {

// A fresh AppPath: the three databases created from the built-in schema and opened as WorkingDb,
// CodeDb and GlobalDb. Closed again on destruction.
class TempAppPath {
public:
    explicit TempAppPath(bool open = true);
    ~TempAppPath();
    QString Path() const { return dir_.path(); }
    QString File(const QString &name) const { return dir_.path() + QLatin1Char('/') + name; }
    QString Error() const { return error_; }

private:
    QTemporaryDir dir_;
    QString error_;
};

// A working database made from a small fixture schema (SQL text in the schema vocabulary),
// opened as WorkingDb. Closed again on destruction.
class FixtureWorkingDb {
public:
    explicit FixtureWorkingDb(const QString &schemaSql);
    ~FixtureWorkingDb();
    QString Path() const { return dir_.path(); }
    QString File(const QString &name) const { return dir_.path() + QLatin1Char('/') + name; }
    QString Error() const { return error_; }

private:
    QTemporaryDir dir_;
    QString error_;
};

// Records messages; answers with the scripted answers in order, then with defaultAnswer.
class ScriptedMessages {
public:
    explicit ScriptedMessages(qv::MsgAnswer defaultAnswer = qv::MsgAnswer::Ok);
    ~ScriptedMessages();
    void Answer(qv::MsgAnswer a) { script_.append(a); }
    const QList<qv::Message> &Seen() const { return seen_; }
    QStringList Texts() const;
    QStringList Titles() const;
    void Clear() { seen_.clear(); }

private:
    QList<qv::Message> seen_;
    QList<qv::MsgAnswer> script_;
    qv::MsgAnswer default_;
    qv::MessageResponder previous_;
};

// A text file in the Windows-1252 project-file form (CR LF line ends).
QByteArray ProjectBytes(const QStringList &lines);
// The lines of a written project file, decoded, without line ends.
QStringList ProjectLines(const QString &path);
// Runs a query on a database and returns the first column of the first row.
QVariant Scalar(const QString &connection, const QString &sql);

} // namespace qvtest

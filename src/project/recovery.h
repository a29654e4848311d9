#pragma once
// The recovery record: what the next start needs to bring back a project whose changes were not
// saved when the program ended without closing it (a crash, a kill, a power cut). The working
// database already holds every field that was left; the record adds the project's path and
// caption, the screen in front, and the text of the field that was being typed in.
// It lives in AppPath, beside the working database it belongs to.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// Where a typed text belongs, named by its data rather than by the widget showing it: a column of
// the one row of a single-row table (a topic of a topic box is the column it shows), or a cell of
// a list table's row by the row's key. A grid's new row has no key yet: its grid names it.
struct DataAddress {
    QString table;
    QString column;
    bool inGrid = false;
    QString rowKey;   // a grid row's key; empty: the grid's new row
    QString gridName; // the grid's object name, for a new row only

    bool IsEmpty() const { return table.isEmpty() || column.isEmpty(); }
    bool operator==(const DataAddress &) const = default;
};

struct RecoveryRecord {
    QString projectPath;    // "New" for a project never saved
    QString caption;        // the main window's caption
    int screen = -1;        // the section screen in front (-1: the main menu)
    QByteArray savedDigest; // digest of the project as last opened or saved (empty: unknown)
    QByteArray fileDigest;  // digest of the project file's bytes then (empty: unknown, or none)
    // The field being typed in when the record was written (empty name: none).
    int fieldScreen = -1;
    QString fieldName;   // the field's object name on that screen (records of earlier versions)
    DataAddress address; // what the field shows (empty in records of earlier versions)
    QString fieldText;
    // The program that wrote the record: its process id and when that process started (so a
    // later process of the same id is not taken for it). Filled in by WriteRecoveryRecord.
    qint64 writerPid = 0;
    qint64 writerStart = 0;

    bool operator==(const RecoveryRecord &) const = default;
};

// Whether a record is left in AppPath (files QV2000.recovery-<n>).
bool RecoveryRecordExists(const QString &appPath);
// Writes the record so that it survives the program being killed the moment after: a whole new
// file. It is flushed to the disk with its folder entry in the background, and only then is the
// previous record removed, so a power cut too leaves a whole record. Returns an error text,
// empty on success.
QString WriteRecoveryRecord(const QString &appPath, const RecoveryRecord &record);
// Returns once every record written so far is on the disk.
void WaitForRecordsOnDisk();
std::optional<RecoveryRecord> ReadRecoveryRecord(const QString &appPath);

struct RecoveryReading {
    std::optional<RecoveryRecord> record;
    // Record files that could not be read (damaged, cut short, unreadable): named only when no
    // record could be read at all, so the work they held is lost.
    QStringList damaged;
};
RecoveryReading ReadRecovery(const QString &appPath);
// True when the program that wrote the record runs still (another process than this one): its
// record is its own, not left behind.
bool RecordWriterRuns(const RecoveryRecord &record);
void RemoveRecoveryRecord(const QString &appPath);

} // namespace qv

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// A recovery record keeps the work a window has not saved yet, beside its data file and
// named after it ("LOTNUM.INI.recovery"), so that a program killed or crashed loses none of
// it: the window writes it after each change and removes it at Save or Discard. It names the
// data file it was based on by size and SHA-256, so a start that finds it can tell whether the
// file changed since.
//
// The file is text: a "[recovery]" section with the base's size and hash, the time written
// and the number of changes, then a "[work]" section of the window's own lines, each written
// as given (the window decides their form).
struct TRecoveryRecord {
    qint64 BaseSize = -1;      // -1: there was no data file
    QByteArray BaseSha256;     // hex, empty without a data file
    QDateTime Written;         // local time
    int Changes = 0;           // steps the user took since the last save
    QStringList Lines;         // the window's own lines
};

// The record's file name for a data file.
QString RecoveryName(const QString &dataFile);

// The size and hash of the data file as it is now (size -1 where there is none).
void DescribeBase(const QString &dataFile, qint64 &size, QByteArray &sha256);

// Whether the data file is still the one the record was based on.
bool BaseMatches(const TRecoveryRecord &record, const QString &dataFile);

// Writes the record for the data file atomically, based on the file as it is now; raises
// Exception "Unable to write to %s" on failure.
void WriteRecovery(const QString &dataFile, int changes, const QStringList &lines);

// The record of the data file, if there is one that can be read; a damaged record gives
// nothing (and stays on the disk until the next write or removal).
std::optional<TRecoveryRecord> ReadRecovery(const QString &dataFile);

// Removes the record of the data file, if any.
void RemoveRecovery(const QString &dataFile);

// The question a start asks about a record: "Restore 3 unsaved changes to GUESSES.INI from
// 25/12/2026 14:02?", with a warning where the file changed since.
QString RestoreQuestion(const TRecoveryRecord &record, const QString &dataFile);

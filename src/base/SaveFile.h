#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file atomically, every byte checked to have been written; on failure the
// old file is untouched and Exception "Unable to write to %s" (the full name) is raised.
//
// The bytes go to a temporary beside the file, ".<name>.<pid>.analysis-save" (created
// exclusively, so it is never a file of the user's), are flushed to disk and renamed over
// the file; on any failure the temporary is removed. A symbolic link is followed: the file
// it names is replaced and the link stays. An existing file keeps its permissions, a new
// one gets the default ones. Each save also removes the temporaries of the same file that
// a process no longer running left (a save killed midway), and no other file.
//
// With keepBackup the file replaced is kept as "<name>.bak" (replacing an older one), a
// file of its own that the save does not touch afterwards; with no file before there is
// no backup. A backup that cannot be kept does not stop the save: the result is then false.
enum class TBackup { None, Keep };
bool WriteWholeFile(const QString &fileName, const QByteArray &bytes, TBackup backup = TBackup::None);

// The name of the backup a save keeps of fileName.
QString BackupName(const QString &fileName);

// What every such temporary's name ends with.
inline constexpr char SaveTemporarySuffix[] = ".analysis-save";

#include "base/SaveFile.h"

#include "base/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a chain of symbolic links ends at (a missing one too: it is created there). A
// chain of 128 links or more, a loop, is replaced itself.
QString FinalName(const QString &fileName)
{
    QFileInfo info(fileName);
    if (!info.isSymLink())
        return fileName;
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : fileName;
}

// The pid in a temporary's name for the file called base: ".<base>.<pid>.analysis-save",
// the pid in decimal without a leading zero. 0 for every other name.
pid_t TemporaryPid(const char *entry, const QByteArray &base)
{
    const size_t length = std::strlen(entry);
    const size_t suffix = sizeof(SaveTemporarySuffix) - 1;
    const size_t head = static_cast<size_t>(base.size()) + 2;
    if (length <= head + suffix || entry[0] != '.' || std::memcmp(entry + 1, base.constData(), base.size()) != 0
        || entry[head - 1] != '.' || std::memcmp(entry + length - suffix, SaveTemporarySuffix, suffix) != 0)
        return 0;
    const size_t digits = length - head - suffix;
    if (digits > 9 || entry[head] == '0')
        return 0;
    pid_t pid = 0;
    for (size_t i = head; i < head + digits; ++i) {
        if (entry[i] < '0' || entry[i] > '9')
            return 0;
        pid = pid * 10 + (entry[i] - '0');
    }
    return pid;
}

// Removes the regular files among the temporaries of base in the directory whose process
// is gone. A pid in use is left alone, whoever has it now; this process's own is gone
// from its name's point of view, as its saves take turns and each removes its temporary.
void RemoveStaleTemporaries(const QByteArray &directory, const QByteArray &base)
{
    DIR *dir = ::opendir(directory.constData());
    if (!dir)
        return;
    const pid_t self = ::getpid();
    while (const dirent *entry = ::readdir(dir)) {
        const pid_t pid = TemporaryPid(entry->d_name, base);
        if (pid <= 0 || (pid != self && (::kill(pid, 0) == 0 || errno != ESRCH)))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Keeps the file at path as backupPath: a second link to it where the file system has
// them (the rename that follows leaves the old file to the backup alone), a copy otherwise;
// either is made under a temporary name first, so an older backup is only ever replaced
// whole.
bool KeepBackup(const QByteArray &path, const QByteArray &backupPath)
{
    const QByteArray temporary = backupPath.left(backupPath.lastIndexOf('/') + 1) + '.' +
                                 backupPath.mid(backupPath.lastIndexOf('/') + 1) + '.' + QByteArray::number(::getpid()) +
                                 QByteArray(SaveTemporarySuffix);
    ::unlink(temporary.constData());
    if (::link(path.constData(), temporary.constData()) != 0) {
        QFile from(QFile::decodeName(path));
        QFile to(QFile::decodeName(temporary));
        if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            ::unlink(temporary.constData());
            return false;
        }
        const QByteArray old = from.readAll();
        const bool written = from.error() == QFileDevice::NoError && to.write(old) == old.size() && to.flush() &&
                             ::fsync(to.handle()) == 0;
        to.close();
        if (!written) {
            ::unlink(temporary.constData());
            return false;
        }
    }
    if (::rename(temporary.constData(), backupPath.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

bool WriteAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

} // namespace

QString BackupName(const QString &fileName)
{
    return fileName + QStringLiteral(".bak");
}

bool WriteWholeFile(const QString &fileName, const QByteArray &bytes, TBackup backup)
{
    const auto fail = [&] {
        throw Exception(FormatMessage(QStringLiteral("Unable to write to %s"), QFileInfo(fileName).absoluteFilePath()));
    };
    // One save at a time in this process, so a temporary of its own pid found at the start
    // of a save can only be left from before.
    static std::mutex turns;
    const std::lock_guard lock(turns);

    const QFileInfo given(fileName);
    if ((given.exists() && !given.isWritable()) || given.isDir())
        fail();
    const QFileInfo target(FinalName(fileName));
    const QByteArray targetPath = QFile::encodeName(target.absoluteFilePath());
    const QByteArray directory = QFile::encodeName(target.absolutePath());
    const QByteArray base = QFile::encodeName(target.fileName());
    RemoveStaleTemporaries(directory, base);
    if (backup == TBackup::Keep)
        RemoveStaleTemporaries(directory, base + ".bak");

    struct stat old {};
    const bool exists = ::stat(targetPath.constData(), &old) == 0;
    const QByteArray temporary =
        directory + "/." + base + '.' + QByteArray::number(::getpid()) + QByteArray(SaveTemporarySuffix);
    // Unreadable to others until it has the old file's permissions.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0)
        fail();
    bool ok = WriteAll(fd, bytes);
    if (ok && exists)
        ::fchmod(fd, old.st_mode & 0777);
    // A file system that cannot sync (EINVAL) has nothing more to flush; any other error
    // (a full disk found late, an I/O error) fails the save.
    ok = ok && (::fsync(fd) == 0 || errno == EINVAL);
    struct stat written {};
    ok = ok && ::fstat(fd, &written) == 0 && written.st_size == bytes.size();
    ok = ::close(fd) == 0 && ok;
    // Only a regular file is kept (a link at the name is the file it names here).
    bool backupKept = true;
    if (ok && backup == TBackup::Keep && exists && S_ISREG(old.st_mode))
        backupKept = KeepBackup(targetPath, targetPath + ".bak");
    ok = ok && ::rename(temporary.constData(), targetPath.constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        fail();
    }
    // The rename is on the disk once the folder is: a crash just after it cannot bring the
    // old file back. A folder that cannot be opened or synced keeps the save as done.
    if (const int dirFd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return backupKept;
}

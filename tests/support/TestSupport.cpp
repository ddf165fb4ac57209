#include "TestSupport.h"

#include "data/results_file.h"

#include <QFile>
#include <stdexcept>

TempExeDir::TempExeDir()
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary directory");
    SetExeDirectoryOverride(dir_.path());
}

TempExeDir::~TempExeDir()
{
    SetExeDirectoryOverride(QString());
}

void TempExeDir::Write(const QString &name, const QByteArray &bytes) const
{
    QFile f(FilePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray TempExeDir::Read(const QString &name) const
{
    QFile f(FilePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

#include <QFileDevice>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
bool SetImmutable(const QString &directory, bool on)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

bool CanCreateIn(const QString &directory)
{
    QFile probe(directory + QStringLiteral("/.probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}
} // namespace

bool MakeUnwritable(const QString &directory)
{
    QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!CanCreateIn(directory))
        return true;
    SetImmutable(directory, true);
    if (!CanCreateIn(directory))
        return true;
    MakeWritable(directory);
    return false;
}

void MakeWritable(const QString &directory)
{
    SetImmutable(directory, false);
    QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

SmallTmpfs::SmallTmpfs(int kibibytes)
{
    if (!dir_.isValid())
        return;
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k";
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallTmpfs::~SmallTmpfs()
{
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

void SmallTmpfs::Fill(qint64 freeBytes)
{
    const QByteArray path = QFile::encodeName(FilePath(QStringLiteral("filler")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create the filler");
    const QByteArray block(4096, 'x');
    qint64 written = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), static_cast<size_t>(block.size()));
        if (n <= 0)
            break;
        written += n;
    }
    const int truncated = ::ftruncate(fd, written > freeBytes ? written - freeBytes : 0);
    ::close(fd);
    if (truncated != 0)
        throw std::runtime_error("cannot size the filler");
}

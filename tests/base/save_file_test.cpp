#include "base/Exception.h"
#include "base/SaveFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every name in the directory, hidden ones too.
QStringList Entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The same as one text, for a readable failure.
QString Listing(const QString &directory)
{
    return Entries(directory).join(QLatin1Char(' '));
}

QString Temporary(const QString &name, qint64 pid)
{
    return QStringLiteral(".%1.%2.analysis-save").arg(name).arg(pid);
}

// The pid of a process that has ended.
pid_t DeadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

// The temporary is ".<name>.<pid>.analysis-save" beside the file, and it becomes the file.
TEST(SaveFile, WritesThroughATemporaryOfItsOwnNameRenamedOverTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LOTNUM.INI");
    Write(path, "old\r\n");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO), 0);
    WriteWholeFile(path, "new\r\n");
    QStringList created, movedFrom, movedTo;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char *at = buffer; at < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            const QString name = QFile::decodeName(event->name);
            (event->mask & IN_CREATE ? created : event->mask & IN_MOVED_FROM ? movedFrom : movedTo) << name;
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    const QString temporary = Temporary("LOTNUM.INI", ::getpid());
    EXPECT_EQ(created.join(' '), temporary);
    EXPECT_EQ(movedFrom.join(' '), temporary);
    EXPECT_EQ(movedTo.join(' '), "LOTNUM.INI");
    EXPECT_EQ(Read(path), QByteArray("new\r\n"));
    EXPECT_EQ(Listing(dir.path()), "LOTNUM.INI");
}

// A save removes the temporaries a process now gone left beside the same file, and
// nothing else: not a live process's, not a file of a like name, not a link or folder.
TEST(SaveFile, RemovesOnlyTheTemporariesOfTheSameFileWhoseProcessIsGone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LOTNUM.INI");
    Write(path, "old\r\n");
    const QString dead = QString::number(DeadPid());
    const QString suffix = QStringLiteral(".analysis-save");
    enum Kind { File, Folder, Link };
    struct Row {
        QString name;
        bool removed;
        Kind kind = File;
    };
    const std::vector<Row> rows{
        {".LOTNUM.INI." + dead + suffix, true},
        // An earlier process with this pid: this one's saves take turns.
        {Temporary("LOTNUM.INI", ::getpid()), true},
        {Temporary("LOTNUM.INI", ::getppid()), false},
        {Temporary("LOTNUM.INI", 1), false},
        {"LOTNUM.INI.bak", false},
        {"LOTNUM.INI.recovery", false},
        {"LOTNUM.INI.aB3dE9", false},
        {"LOTNUM.INI." + dead + suffix, false},
        {".lotnum.ini." + dead + suffix, false},
        {".GUESSES.INI." + dead + suffix, false},
        {".LOTNUM.INI.INI." + dead + suffix, false},
        {".LOTNUM.INI." + dead + suffix + ".bak", false},
        {".LOTNUM.INI." + dead + ".analysis-saves", false},
        {".LOTNUM.INI." + dead + ".other-save", false},
        {".LOTNUM.INI.0" + dead + suffix, false},
        {".LOTNUM.INI.-" + dead + suffix, false},
        {".LOTNUM.INI.+" + dead + suffix, false},
        {".LOTNUM.INI." + dead + "x" + suffix, false},
        {".LOTNUM.INI.0" + suffix, false},
        {".LOTNUM.INI." + suffix, false},
        {".LOTNUM.INI.99999999999" + suffix, false},
        {".LOTNUM.INI. " + dead + suffix, false},
        {".LOTNUM.INI." + QString::number(DeadPid()) + suffix, false, Folder},
        {".LOTNUM.INI." + QString::number(DeadPid()) + suffix, false, Link},
    };
    for (const Row &row : rows) {
        const QString at = dir.filePath(row.name);
        if (row.kind == Folder)
            ASSERT_TRUE(QDir().mkdir(at));
        else if (row.kind == Link)
            ASSERT_TRUE(QFile::link("LOTNUM.INI.bak", at));
        else
            Write(at, "theirs");
    }
    WriteWholeFile(path, "new\r\n");
    EXPECT_EQ(Read(path), QByteArray("new\r\n"));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(QFileInfo(dir.filePath(row.name)).exists() || QFileInfo(dir.filePath(row.name)).isSymLink(), !row.removed);
        if (row.kind == File && !row.removed) {
            EXPECT_EQ(Read(dir.filePath(row.name)), QByteArray("theirs"));
        }
    }
    EXPECT_EQ(Entries(dir.path()).size(), static_cast<qsizetype>(rows.size()) - 1);
}

// As the file system's atomic save did: links are followed, permissions kept.
TEST(SaveFile, ReplacesTheFileALinkNamesAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const QString real = dir.filePath("sub/real.ini");
    Write(real, "old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link("link2", dir.filePath("link1")));
    ASSERT_TRUE(QFile::link("sub/real.ini", dir.filePath("link2")));
    ASSERT_TRUE(QFile::link("sub/missing.ini", dir.filePath("dangling")));
    ASSERT_TRUE(QFile::link("loopb", dir.filePath("loopa")));
    ASSERT_TRUE(QFile::link("loopa", dir.filePath("loopb")));
    const mode_t umask = ::umask(027);
    WriteWholeFile(dir.filePath("link1"), "through links\r\n");
    WriteWholeFile(dir.filePath("dangling"), "made\r\n");
    WriteWholeFile(dir.filePath("loopa"), "loop\r\n");
    WriteWholeFile(dir.filePath("fresh.ini"), "fresh\r\n");
    ::umask(umask);

    EXPECT_TRUE(QFileInfo(dir.filePath("link1")).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.filePath("link2")).isSymLink());
    EXPECT_EQ(Read(real), QByteArray("through links\r\n"));
    EXPECT_EQ(QFileInfo(real).permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);
    EXPECT_TRUE(QFileInfo(dir.filePath("dangling")).isSymLink());
    EXPECT_EQ(Read(dir.filePath("sub/missing.ini")), QByteArray("made\r\n"));
    // A loop of links has no file at its end: the name itself is replaced.
    EXPECT_FALSE(QFileInfo(dir.filePath("loopa")).isSymLink());
    EXPECT_EQ(Read(dir.filePath("loopa")), QByteArray("loop\r\n"));
    // A new file gets what the umask leaves of rw-rw-rw-.
    struct stat fresh {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("fresh.ini")).constData(), &fresh), 0);
    EXPECT_EQ(fresh.st_mode & 0777, 0640u);
    EXPECT_EQ(Listing(dir.path()), "dangling fresh.ini link1 link2 loopa loopb sub");
    EXPECT_EQ(Listing(dir.filePath("sub")), "missing.ini real.ini");
}

// A full disk fails the save, leaves the old file and no temporary.
// A save asked to keep a backup keeps the file it replaced as <name>.bak, replacing an older
// backup whole; without a file before there is none; a backup that cannot be kept (a folder
// in its place) leaves the save done and says so; a save without it leaves .bak alone.
TEST(SaveFile, KeepsTheFileItReplacesAsTheBackupWhenAsked)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("LOTNUM.INI"));
    const QString bak = file + QStringLiteral(".bak");
    EXPECT_EQ(BackupName(file), bak);

    EXPECT_TRUE(WriteWholeFile(file, "first\n", TBackup::Keep));
    EXPECT_FALSE(QFileInfo::exists(bak)) << "no file before, no backup";
    EXPECT_TRUE(WriteWholeFile(file, "second\n", TBackup::Keep));
    EXPECT_EQ(Read(bak), "first\n");
    EXPECT_TRUE(WriteWholeFile(file, "third\n", TBackup::Keep));
    EXPECT_EQ(Read(bak), "second\n");
    EXPECT_EQ(Read(file), "third\n");
    // The backup is a file of its own: the next save does not change it through the file.
    EXPECT_TRUE(WriteWholeFile(file, "fourth\n"));
    EXPECT_EQ(Read(bak), "second\n");
    EXPECT_EQ(Listing(dir.path()), "LOTNUM.INI LOTNUM.INI.bak");

    ASSERT_TRUE(QFile::remove(bak));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("LOTNUM.INI.bak")));
    EXPECT_FALSE(WriteWholeFile(file, "fifth\n", TBackup::Keep));
    EXPECT_EQ(Read(file), "fifth\n");
    EXPECT_TRUE(QFileInfo(bak).isDir());
    EXPECT_EQ(Listing(dir.path()), "LOTNUM.INI LOTNUM.INI.bak");
}

TEST(SaveFile, AFullDiskFailsTheSaveAndLeavesNothingBehind)
{
    for (const qint64 freeBytes : {qint64(4096), qint64(0)}) {
        SmallTmpfs disk(64);
        if (!disk.Mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here";
        const QString path = disk.FilePath("LOTNUM.INI");
        const QByteArray before(3000, 'o');
        Write(path, before);
        disk.Fill(freeBytes);
        try {
            WriteWholeFile(path, QByteArray(40000, 'n'));
            ADD_FAILURE() << "no exception with " << freeBytes << " bytes free";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to %1").arg(path));
        }
        EXPECT_EQ(Read(path), before) << freeBytes << " bytes free";
        EXPECT_EQ(Listing(disk.Path()), "LOTNUM.INI filler") << freeBytes << " bytes free";
    }
}

// A process killed while it saves leaves the old file or the new one, whole; its
// temporary, when the kill fell inside a save, goes at the next save.
TEST(SaveFile, ASaveKilledMidwayLeavesAWholeFileAndTheNextSaveRemovesItsTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LOTNUM.INI");
    constexpr qsizetype size = 1 << 20;
    const QByteArray program = ANALYSIS_SAVE_LOOP;
    const QByteArray file = QFile::encodeName(path);
    const QByteArray sizeText = QByteArray::number(size);
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(file.constData()),
                    const_cast<char *>(sizeText.constData()), nullptr};
    int killedInside = 0;
    for (int round = 0; round < 40 && killedInside < 3; ++round) {
        SCOPED_TRACE(round);
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ), 0);
        // Until its first save is in place, then a little longer, different each round.
        for (int wait = 0; wait < 10000 && QFileInfo(path).size() != size; ++wait)
            ::usleep(1000);
        ::usleep(static_cast<useconds_t>(round * 397 % 5000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;

        const QByteArray bytes = Read(path);
        EXPECT_TRUE(bytes == QByteArray(size, 'a') || bytes == QByteArray(size, 'b')) << bytes.size() << " bytes";
        QStringList left = Entries(dir.path());
        left.removeOne("LOTNUM.INI");
        if (!left.isEmpty()) {
            ++killedInside;
            EXPECT_EQ(left.join(' '), Temporary("LOTNUM.INI", child));
        }
        WriteWholeFile(path, "after\r\n");
        EXPECT_EQ(Listing(dir.path()), "LOTNUM.INI");
        EXPECT_EQ(Read(path), QByteArray("after\r\n"));
        ASSERT_TRUE(QFile::remove(path));
    }
    EXPECT_GT(killedInside, 0) << "no kill fell inside a save";
}

#include "data/recovery.h"

#include "base/Convert.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A record reads back as written, knows the data file it was based on, and tells a changed
// or missing file from that one.
TEST(Recovery, ARecordReadsBackAndKnowsItsBase)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("GUESSES.INI"));
    Write(data, "[guessed numbers]\r\n1=15/03/97:4:3:11:19:27:38:45:\r\n");
    const QStringList lines{QStringLiteral("1=15/03/97:4:3:11:19:27:38:45:"), QStringLiteral("; é = kept"), QString(),
                            QStringLiteral("[not a section]")};
    WriteRecovery(data, 3, lines);
    EXPECT_EQ(RecoveryName(data), data + QStringLiteral(".recovery"));
    const auto record = ReadRecovery(data);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Changes, 3);
    EXPECT_EQ(record->Lines, lines);
    EXPECT_EQ(record->BaseSize, 51);
    EXPECT_EQ(record->BaseSha256.size(), 64);
    EXPECT_TRUE(record->Written.isValid());
    EXPECT_TRUE(BaseMatches(*record, data));
    EXPECT_FALSE(RestoreQuestion(*record, data).contains(QStringLiteral("has changed")));
    EXPECT_TRUE(RestoreQuestion(*record, data).startsWith(QStringLiteral("Restore 3 unsaved changes to GUESSES.INI from ")))
        << RestoreQuestion(*record, data).toStdString();

    Write(data, "[guessed numbers]\r\n1=15/03/97:4:3:11:19:27:38:46:\r\n");  // same size, other bytes
    EXPECT_FALSE(BaseMatches(*record, data));
    EXPECT_TRUE(RestoreQuestion(*record, data).contains(QStringLiteral("GUESSES.INI has changed since")));
    QFile::remove(data);
    EXPECT_FALSE(BaseMatches(*record, data));

    // Without a data file the record says so, and matches while there is none.
    WriteRecovery(data, 1, {QStringLiteral("x")});
    const auto none = ReadRecovery(data);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->BaseSize, -1);
    EXPECT_TRUE(BaseMatches(*none, data));
    EXPECT_TRUE(RestoreQuestion(*none, data).startsWith(QStringLiteral("Restore 1 unsaved change to ")));

    RemoveRecovery(data);
    EXPECT_FALSE(QFile::exists(RecoveryName(data)));
    EXPECT_FALSE(ReadRecovery(data).has_value());
}

// The base's hash is kept between records of an unchanged file, and taken again when the
// file changes, also in place and at the same size.
TEST(Recovery, AnOldBaseChangedInPlaceIsToldFromTheRecord)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("LOTNUM.INI"));
    Write(data, "[user numbers]\n1=1 2 3 4 5 6 7\n");
    {
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    WriteRecovery(data, 1, {QStringLiteral("count=1")});
    const auto record = ReadRecovery(data);
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(BaseMatches(*record, data));
    WriteRecovery(data, 2, {QStringLiteral("count=1")});  // the same base, from the kept hash
    EXPECT_EQ(ReadRecovery(data)->BaseSha256, record->BaseSha256);
    {
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(16));
        ASSERT_EQ(f.write("9"), 1);
    }
    EXPECT_FALSE(BaseMatches(*record, data));
}

// A damaged or foreign record is no record: nothing is offered, and it is left on the disk.
TEST(Recovery, ADamagedRecordIsNotRead)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("LOTNUM.INI"));
    for (const QByteArray &bytes :
         {QByteArray(""), QByteArray("[recovery]\n"), QByteArray("hello\nworld\n"),
          QByteArray("[recovery]\nbase size=x\nbase sha256=\nwritten=2026-12-25T14:02:00\nchanges=1\n[work]\n"),
          QByteArray("[recovery]\nbase size=5\nbase sha256=\nwritten=yesterday\nchanges=1\n[work]\n"),
          QByteArray("[recovery]\nbase size=5\nbase sha256=\nwritten=2026-12-25T14:02:00\nchanges=-1\n[work]\n"),
          QByteArray("[recovery]\nbase size=5\nbase sha256=\nwritten=2026-12-25T14:02:00\nchanges=1\n")}) {
        SCOPED_TRACE(bytes.toStdString());
        Write(RecoveryName(data), bytes);
        EXPECT_FALSE(ReadRecovery(data).has_value());
        EXPECT_TRUE(QFile::exists(RecoveryName(data)));
    }
}

} // namespace

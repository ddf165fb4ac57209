#include "base/Exception.h"
#include "base/IniFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {
TIniFile Parse(const char *text)
{
    TIniFile ini(QStringLiteral("/nonexistent/never-written.ini"));
    ini.LoadFromBytes(QByteArray(text));
    return ini;
}
} // namespace

TEST(IniFile, ReadsIntegersByTheRules)
{
    TIniFile ini = Parse("[S]\r\ndec=42\r\nhex=0x31\r\nHEX=0X1f\r\nneg=-3\r\nbad=abc\r\nempty=\r\nhalf=12ab\r\nbig=99999999999\r\n");
    EXPECT_EQ(ini.ReadInteger("S", "dec", 7), 42);
    EXPECT_EQ(ini.ReadInteger("S", "hex", 7), 49);
    EXPECT_EQ(ini.ReadInteger("s", "Hex", 7), 49); // names ignore case; the first of duplicates wins
    EXPECT_EQ(ini.ReadInteger("S", "neg", 7), -3);
    EXPECT_EQ(ini.ReadInteger("S", "bad", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "empty", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "half", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "big", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "missing", 7), 7);
    EXPECT_EQ(ini.ReadInteger("T", "dec", 7), 7);
}

TEST(IniFile, ReadsStringsSectionsAndKeysInFileOrder)
{
    TIniFile ini = Parse("; comment\n[A]\n b = x y \n a=1\n;c=2\nnoequals\nb=dup\n[B]\nz=9\n[a]\nlate=1\n");
    EXPECT_EQ(ini.ReadString("a", "B", "d"), QStringLiteral("x y"));
    EXPECT_EQ(ini.ReadString("A", "c", "d"), QStringLiteral("d"));
    QStringList keys;
    ini.ReadSection("A", keys);
    EXPECT_EQ(keys, (QStringList{"b", "a", "b"}));
    ini.ReadSection("none", keys);
    EXPECT_EQ(keys.size(), 3);
    TIniFile longValue = Parse(("[S]\nk=" + std::string(300, '7') + "\n").c_str());
    EXPECT_EQ(longValue.ReadString("S", "k", "").size(), 255);
}

TEST(IniFile, WritesKeepOtherLinesAndCreateSectionsAtTheEnd)
{
    TIniFile ini = Parse("; top\r\n[Keep]\r\nx=1\r\n\r\n[S]\r\nk=old\r\n; tail comment\r\n\r\n");
    ini.WriteString("s", "K", "new");
    ini.WriteString("S", "added", "2");
    ini.WriteInteger("Fresh", "n", -4);
    EXPECT_EQ(ini.ToBytes(), QByteArray("; top\r\n[Keep]\r\nx=1\r\n\r\n[S]\r\nK=new\r\nadded=2\r\n; tail comment\r\n\r\n[Fresh]\r\nn=-4\r\n"));
    ini.EraseSection("keep");
    EXPECT_EQ(ini.ToBytes(), QByteArray("; top\r\n[S]\r\nK=new\r\nadded=2\r\n; tail comment\r\n\r\n[Fresh]\r\nn=-4\r\n"));
    EXPECT_EQ(ini.ReadString("Keep", "x", "gone"), QStringLiteral("gone"));
}

TEST(IniFile, EraseRemovesEveryCopyOfADuplicatedSection)
{
    TIniFile ini = Parse("[D]\na=1\n[Other]\nb=2\n[d]\na=3\n");
    ini.EraseSection("D");
    EXPECT_FALSE(ini.SectionExists("D"));
    EXPECT_EQ(ini.ToBytes(), QByteArray("[Other]\nb=2\n"));
}

TEST(IniFile, WrittenValuesCannotBreakTheFormat)
{
    TIniFile ini = Parse("");
    ini.WriteString("S", "k", "a\r\n[Evil]\nx=1");
    EXPECT_FALSE(ini.SectionExists("Evil"));
    TIniFile again = Parse(ini.ToBytes().constData());
    EXPECT_FALSE(again.SectionExists("Evil"));
    EXPECT_EQ(again.ReadString("S", "k", ""), QStringLiteral("a  [Evil] x=1"));
}

TEST(IniFile, RoundTripsThroughTheDiskOnceAndOnlyWhenChanged)
{
    TempExeDir dir;
    const QString path = dir.FilePath("T.INI");
    {
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("S", "k", "none"), QStringLiteral("none")); // missing file: defaults
        ini.UpdateFile(); // nothing changed: no file
        EXPECT_FALSE(QFile::exists(path));
        ini.WriteString("S", "k", "v ");
        ini.UpdateFile();
    }
    EXPECT_EQ(dir.Read("T.INI"), QByteArray("[S]\r\nk=v \r\n"));
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "k", ""), QStringLiteral("v"));
}

TEST(IniFile, FailedWriteRaisesAndLeavesTheOldFile)
{
    TempExeDir dir;
    dir.Write("T.INI", "[S]\nk=1\n");
    if (!MakeUnwritable(dir.Path()))
        GTEST_SKIP() << "cannot make a directory unwritable here";
    TIniFile ini(dir.FilePath("T.INI"));
    ini.WriteString("S", "k", "2");
    try {
        ini.UpdateFile();
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to %1").arg(dir.FilePath("T.INI")));
    }
    MakeWritable(dir.Path());
    EXPECT_EQ(dir.Read("T.INI"), QByteArray("[S]\nk=1\n"));
}

TEST(IniFile, UnchangedLinesKeepTheirBytesWhateverTheLineEnds)
{
    for (const char *text : {"[S]\nx=1\r\ny=2\n", "[S]\r\nx=1\r\r\ny=2\r\n", "a\r\n[S]\r\n\xff=\xfe\r\n"}) {
        TIniFile ini = Parse(text);
        EXPECT_EQ(ini.ToBytes(), QByteArray(text));
    }
    EXPECT_EQ(Parse("[S]\nx=1\r\n").ReadString("S", "x", ""), QStringLiteral("1"));
}

TEST(IniFile, ReadsBackWhatWasWrittenOnTheSameObject)
{
    TIniFile ini = Parse("[G]\na=1\nb=2\nA=dup\n[H]\nx=9\n");
    ini.WriteString("G", "a", "one");  // replaces the first occurrence
    ini.WriteString("G", "c", "3");    // appends
    ini.WriteString("g", "B", "two");  // replaces, whatever the case
    ini.EraseSection("H");
    ini.WriteString("H", "x", "new");
    ini.WriteString("H", "x", "newer");
    std::vector<std::pair<QString, QString>> seen;
    ini.ForEachEntry("G", [&](QStringView k, QStringView v) { seen.emplace_back(k.toString(), v.toString()); });
    const std::vector<std::pair<QString, QString>> expected{{"a", "one"}, {"B", "two"}, {"A", "one"}, {"c", "3"}};
    EXPECT_EQ(seen, expected); // the duplicate reads as the first occurrence, now replaced
    EXPECT_EQ(ini.ReadString("G", "A", ""), QStringLiteral("one"));
    EXPECT_EQ(ini.ReadString("H", "x", ""), QStringLiteral("newer"));
    TIniFile again = Parse(ini.ToBytes().constData());
    EXPECT_EQ(again.ReadString("G", "b", ""), QStringLiteral("two"));
    EXPECT_EQ(again.ReadString("G", "c", ""), QStringLiteral("3"));
    EXPECT_EQ(again.ToBytes(), ini.ToBytes());
}

// What reaches the disk when it fills up: the old file whole, and the error.
TEST(IniFile, AFullDiskLeavesTheOldFileAndRaises)
{
    for (const qint64 freeBytes : {qint64(4096), qint64(0)}) {
        SmallTmpfs disk(64);
        if (!disk.Mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here";
        const QString path = disk.FilePath("GUESSES.INI");
        QByteArray before = "[Guesses]\n";
        for (int i = 1; i <= 200; ++i)
            before += QByteArray::number(i) + "=01/01/2000 10 1 2 3 4 5 6\n";
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(before), before.size());
        }
        disk.Fill(freeBytes);
        TIniFile ini(path);
        for (int i = 1; i <= 400; ++i)
            ini.WriteString("Guesses", QString::number(i), "02/02/2002 20 7 8 9 10 11 12");
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "no exception with " << freeBytes << " bytes free";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to %1").arg(path));
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << freeBytes << " bytes free";
    }
}

TEST(IniFile, OnlyARegularFileOfASaneSizeIsRead)
{
    TempExeDir dir;
    const QString fifo = dir.FilePath("fifo.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", dir.FilePath("zero.ini")));
    ASSERT_TRUE(QDir(dir.Path()).mkdir("dir.ini"));
    {
        QFile big(dir.FilePath("big.ini"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(MaxReadableFileSize + 1)); // sparse: costs no disk
    }
    for (const char *name : {"fifo.ini", "zero.ini", "dir.ini", "big.ini"}) {
        TIniFile ini(dir.FilePath(name));
        EXPECT_TRUE(ini.ReadFailed()) << name;
        EXPECT_EQ(ini.ReadString("S", "k", "d"), QStringLiteral("d"));
        ini.WriteString("S", "k", "v");
        EXPECT_THROW(ini.UpdateFile(), Exception) << name;
    }
    EXPECT_EQ(QFileInfo(dir.FilePath("big.ini")).size(), MaxReadableFileSize + 1);
    EXPECT_TRUE(QFileInfo(dir.FilePath("fifo.ini")).isSymLink() == false && QFileInfo::exists(fifo));
    QByteArray bytes;
    dir.Write("ok.ini", QByteArray(1000, ';'));
    EXPECT_EQ(ReadWholeFile(dir.FilePath("ok.ini"), bytes), ReadOutcome::Read);
    EXPECT_EQ(bytes.size(), 1000);
    EXPECT_EQ(ReadWholeFile(dir.FilePath("none.ini"), bytes), ReadOutcome::Missing);
}

// Each kind of line end, and the kinds mixed line by line, over files of several shapes:
// the same reads as with LF, an unchanged file writes back byte for byte, a replaced line
// keeps its own end, and new lines take the end of the line they follow (a last line that
// had none gets the file's first when a line follows it).
TEST(IniFile, EveryLineEndReadsAndWritesAlike)
{
    using Lines = std::vector<std::pair<QByteArray, QByteArray>>; // text and line end
    const auto bytesOf = [](const Lines &lines) {
        QByteArray out;
        for (const auto &[text, end] : lines)
            out += text + end;
        return out;
    };
    struct Shape {
        const char *name;
        std::vector<QByteArray> lines;
        bool lastWithoutEnd;
    };
    const std::vector<Shape> shapes{
        {"one section", {"[S]", "k=1", "j = two "}, false},
        {"comments and blanks", {"\xEF\xBB\xBF; top", "[Other]", "x=1", "", "[S]", "; in S", "k=1", "j=two", "", "; tail"}, false},
        {"last line without end", {"[S]", "j=two", "k=1"}, true},
    };
    const char *const kinds[] = {"\n", "\r\n", "\r", "mixed"};
    const QByteArray mixed[] = {"\r", "\n", "\r\n"};
    for (const Shape &shape : shapes) {
        for (const QByteArray kind : kinds) {
            SCOPED_TRACE(std::string(shape.name) + ", " + (kind == "mixed" ? "mixed" : kind.toHex().toStdString()));
            Lines file;
            for (const QByteArray &text : shape.lines)
                file.emplace_back(text, kind == "mixed" ? mixed[file.size() % 3] : kind);
            if (shape.lastWithoutEnd)
                file.back().second.clear();
            TIniFile ini = Parse(bytesOf(file).constData());
            EXPECT_EQ(ini.ReadString("S", "k", ""), QStringLiteral("1"));
            EXPECT_EQ(ini.ReadString("S", "j", ""), QStringLiteral("two"));
            QStringList keys;
            ini.ReadSection("S", keys);
            EXPECT_EQ(keys.size(), 2);
            EXPECT_EQ(ini.ToBytes(), bytesOf(file));

            ini.WriteString("S", "k", "9");
            ini.WriteString("S", "new", "n");
            ini.WriteString("Fresh", "f", "1");
            Lines after = file;
            const auto at = [&](const QByteArray &prefix) {
                for (size_t i = 0; i < after.size(); ++i)
                    if (after[i].first.startsWith(prefix))
                        return i;
                return after.size();
            };
            const QByteArray first = file.front().second;
            after[at("k=")].first = "k=9";
            const size_t lastEntry = std::max(at("k="), at("j"));
            if (after.back().second.isEmpty())
                after.back().second = first;
            after.insert(after.begin() + static_cast<std::ptrdiff_t>(lastEntry) + 1, {"new=n", after[lastEntry].second});
            after.push_back({"[Fresh]", after.back().second});
            after.push_back({"f=1", after.back().second});
            EXPECT_EQ(ini.ToBytes(), bytesOf(after));
        }
    }
}

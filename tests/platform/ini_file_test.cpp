#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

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

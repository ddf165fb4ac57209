#include "shell/CommandLine.h"
#include "shell/ShellFixture.h"

#include "data/data_folder.h"
#include "platform/Help.h"

#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

TEST(CommandLine, EachArgumentAsked)
{
    struct Case {
        const char *name;
        QStringList arguments;
        TCommandLine::TAction action;
        QString dataDir, file, output;
    };
    const Case cases[] = {
        {"nothing", {}, TCommandLine::Run, {}, {}, {}},
        {"a results file", {"uk/results.ini"}, TCommandLine::Run, {}, "uk/results.ini", {}},
        {"a data folder", {"--data-dir", "/tmp/x"}, TCommandLine::Run, "/tmp/x", {}, {}},
        {"a data folder joined", {"--data-dir=/tmp/y"}, TCommandLine::Run, "/tmp/y", {}, {}},
        {"the version", {"--version"}, TCommandLine::ShowVersion, {}, {}, "analysis 4.0\n"},
        {"an unknown option", {"--bogus"}, TCommandLine::Refuse, {}, {}, "analysis: Unknown option 'bogus'. Try analysis --help.\n"},
        {"two files", {"a.ini", "b.ini"}, TCommandLine::Refuse, {}, {}, "analysis: one results file at most, not 2. Try analysis --help.\n"},
        {"a folder without its name", {"--data-dir"}, TCommandLine::Refuse, {}, {},
         "analysis: Missing value after '--data-dir'. Try analysis --help.\n"},
        {"a folder and a file", {"--data-dir", "/tmp/x", "a.ini"}, TCommandLine::Refuse, {}, {},
         "analysis: a results file and --data-dir cannot be given together. Try analysis --help.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TCommandLine line = ParseCommandLine(QStringList{QStringLiteral("analysis")} + c.arguments);
        EXPECT_EQ(line.Action, c.action);
        if (c.action == TCommandLine::Run) {
            EXPECT_EQ(line.DataDir, c.dataDir);
            EXPECT_EQ(line.ResultsFile, c.file);
        } else {
            EXPECT_EQ(line.Output, c.output);
        }
    }
    const TCommandLine help = ParseCommandLine({QStringLiteral("analysis"), QStringLiteral("--help")});
    EXPECT_EQ(help.Action, TCommandLine::ShowHelp);
    EXPECT_TRUE(help.Output.startsWith(QStringLiteral("Usage: analysis [options] [file]\n"))) << help.Output.toStdString();
    for (const char *option : {"--help", "--version", "--data-dir <DIR>"})
        EXPECT_TRUE(help.Output.contains(QString::fromLatin1(option))) << option;
}

// The help's first page says which folder holds the files.
TEST_F(ShellTest, TheHelpsFirstPageNamesTheDataFolder)
{
    ShowMain();
    ASSERT_TRUE(ShowHelp(QStringLiteral("analysis.hlp"), 1));
    auto *browser = HelpWindow()->findChild<QTextBrowser *>();
    ASSERT_NE(browser, nullptr);
    const QString text = browser->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Where your files are kept")));
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(DataFolder().Directory))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("<!--data-folder-->")));
}

} // namespace

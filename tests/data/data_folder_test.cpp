#include "data/data_folder.h"

#include "data/results_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// HOME and the XDG folders in a temporary folder, the program's name as the program has it,
// for a test's lifetime.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            saved_.emplace_back(name, qgetenv(name));
        qputenv("HOME", home_.path().toLocal8Bit());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        name_ = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("analysis"));
        ASSERT_TRUE(QDir().mkpath(exe_));
    }
    void TearDown() override
    {
        for (const auto &[name, value] : saved_)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
        QCoreApplication::setApplicationName(name_);
        ResetDataFolder();
    }
    void Touch(const QString &name) { QFile(exe_ + QLatin1Char('/') + name).open(QIODevice::WriteOnly); }

    QTemporaryDir home_, other_;
    const QString exe_ = home_.filePath(QStringLiteral("opt/analysis"));
    QString name_;
    std::vector<std::pair<const char *, QByteArray>> saved_;
};

TEST_F(DataFolderTest, TheFolderFollowsTheMarkersTheOptionAndTheFileGiven)
{
    const QString desktop = home_.path() + QStringLiteral("/.local/share/analysis/");
    const QString exe = exe_ + QLatin1Char('/');
    EXPECT_EQ(ChooseDataFolder(exe_, {}, {}).Directory, desktop) << "neither files nor a marker";
    EXPECT_FALSE(ChooseDataFolder(exe_, {}, {}).Portable);
    EXPECT_EQ(ChooseDataFolder(exe_, {}, {}).ResultsFile, desktop + QStringLiteral("LOTNUM.INI"));
    EXPECT_FALSE(QDir(desktop).exists()) << "made at the first save, not before";

    for (const char *marker : {"portable", "LOTNUM.INI", "GUESSES.INI"}) {
        SCOPED_TRACE(marker);
        Touch(QString::fromLatin1(marker));
        const TDataFolder folder = ChooseDataFolder(exe_, {}, {});
        EXPECT_EQ(folder.Directory, exe);
        EXPECT_TRUE(folder.Portable);
        EXPECT_EQ(folder.ResultsFile, exe + QStringLiteral("LOTNUM.INI"));
        QFile::remove(exe + QString::fromLatin1(marker));
    }

    Touch(QStringLiteral("portable"));
    const TDataFolder given = ChooseDataFolder(exe_, other_.path(), {});
    EXPECT_EQ(given.Directory, other_.path() + QLatin1Char('/')) << "--data-dir wins over portable mode";
    EXPECT_FALSE(given.Portable);

    const TDataFolder file = ChooseDataFolder(exe_, {}, other_.filePath(QStringLiteral("uk/results.ini")));
    EXPECT_EQ(file.Directory, other_.path() + QStringLiteral("/uk/"));
    EXPECT_EQ(file.ResultsFile, other_.filePath(QStringLiteral("uk/results.ini")));

    SetDataFolder(file);
    EXPECT_EQ(ResultsFilePath(), file.ResultsFile);
    EXPECT_EQ(ResultsFileShownName(), QStringLiteral("results.ini"));
    EXPECT_EQ(DataPath(QStringLiteral("GUESSES.INI")), other_.path() + QStringLiteral("/uk/GUESSES.INI"));
    EXPECT_EQ(DataPath(ResultsFileName), file.ResultsFile);
    EXPECT_TRUE(EnsureDataFolder());
    EXPECT_TRUE(QDir(file.Directory).exists());
}

// The settings live beside the data in portable mode, in the configuration folder otherwise.
TEST_F(DataFolderTest, TheSettingsFollowTheMode)
{
    Touch(QStringLiteral("portable"));
    SetDataFolder(ChooseDataFolder(exe_, {}, {}));
    EXPECT_EQ(OpenSettings()->fileName(), exe_ + QStringLiteral("/analysis.conf"));
    QFile::remove(exe_ + QStringLiteral("/portable"));
    SetDataFolder(ChooseDataFolder(exe_, {}, {}));
    EXPECT_EQ(OpenSettings()->fileName(), home_.path() + QStringLiteral("/.config/analysis/analysis.conf"));
}

} // namespace

#include "ShellFixture.h"

#include "support/RecordingModalDialogs.h"
#include "support/WindowTest.h"

#include "controls/Scatter.h"
#include "platform/Buttons.h"
#include "views/Pairs.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace {

class PairsExportTest : public ShellTest {
protected:
    void Open(const DrawRows &draws, int from = 49)
    {
        dir.Write(ResultsFileName, FileOf(draws, from));
        ShowMain();
        frm_mdi->mnu_pair->trigger();
        ASSERT_NE(frm_pairs, nullptr);
        frm_mdi->ClientArea()->setActiveSubWindow(frm_pairs->SubWindow());
        QCoreApplication::processEvents();
        frm_mdi->UpdateFileMenu();
    }

    void Calculate()
    {
        Click(frm_pairs->btn_calculate);
        frm_mdi->UpdateFileMenu();
    }

    QByteArray Export()
    {
        const QString path = dir.FilePath(QStringLiteral("pairs.csv"));
        modal.AnswerFile(path);
        frm_mdi->mnu_file_export->trigger();
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    RecordingModalDialogs modal;
};

// The CSV of every pair of 1 to highest, counted by which draws hold both numbers.
QByteArray ExpectedCsv(const DrawRows &draws, int highest)
{
    QByteArray csv = "First,Second,Count\r\n";
    for (int first = 1; first < highest; ++first)
        for (int second = first + 1; second <= highest; ++second) {
            const auto both = std::count_if(draws.begin(), draws.end(), [&](const std::vector<int> &d) {
                return std::count(d.begin(), d.end(), first) && std::count(d.begin(), d.end(), second);
            });
            csv += QByteArray::number(first) + ',' + QByteArray::number(second) + ',' + QByteArray::number(both) + "\r\n";
        }
    return csv;
}

// How many pixels differ between two pictures of one size (-1: the sizes differ).
int Differing(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            n += (x.pixel(column, row) | 0xFF000000u) != (y.pixel(column, row) | 0xFF000000u);
    return n;
}

} // namespace

TEST_F(PairsExportTest, ExportsEveryPairOfTheGamesNumbersOnceCounted)
{
    const DrawRows draws{{1, 2, 3, 4, 5, 6, 7}, {49, 1, 2, 30, 31, 32, 48}, {7, 6, 5, 4, 3, 2, 1}};
    Open(draws);
    EXPECT_FALSE(frm_mdi->mnu_file_export->isEnabled()) << "nothing counted yet";
    EXPECT_TRUE(frm_mdi->mnu_file_picture->isEnabled());
    Calculate();
    ASSERT_TRUE(frm_mdi->mnu_file_export->isEnabled());
    const QByteArray csv = Export();
    EXPECT_EQ(modal.Suggested, frm_pairs->SubWindow()->windowTitle() + ".csv");
    EXPECT_TRUE(csv.startsWith("First,Second,Count\r\n1,2,3\r\n1,3,2\r\n1,4,2\r\n")) << csv.left(60).toStdString();
    EXPECT_TRUE(csv.endsWith("\r\n47,48,0\r\n47,49,0\r\n48,49,1\r\n"));
    EXPECT_EQ(csv.count('\n'), 1 + 49 * 48 / 2);
    EXPECT_EQ(csv, ExpectedCsv(draws, 49));
}

TEST_F(PairsExportTest, AGameOfFewerNumbersExportsItsPairsOnly)
{
    const DrawRows draws{{1, 2, 3, 4, 5, 6, 7}, {10, 9, 8, 1, 2, 3, 4}};
    Open(draws, 10);
    Calculate();
    const QByteArray csv = Export();
    EXPECT_EQ(csv.count('\n'), 1 + 10 * 9 / 2);
    EXPECT_EQ(csv, ExpectedCsv(draws, 10));
}

// Save Picture writes the chart alone; on screen the crosshair stays over it.
TEST_F(PairsExportTest, SavePictureLeavesOutTheCrosshair)
{
    Open(SampleDraws(20));
    Calculate();
    TScatterChart *chart = frm_pairs->ScatterChart1;
    const QImage chartAlone = chart->Picture().copy();  // on screen before the mouse came
    const QPoint hover(chart->LeftMargin() + chart->Width() / 3, chart->Height() / 3);
    // From the margin, where no crosshair shows: a move to where the pointer already is (a
    // run before this one left it there) comes to no event.
    QTest::mouseMove(chart, QPoint(1, 1));
    QTest::mouseMove(chart, hover);
    ASSERT_EQ(chart->MouseX(), hover.x());
    const QImage shown = chart->Picture().copy();
    ASSERT_GT(Differing(shown, chartAlone), 0) << "no crosshair to leave out";
    EXPECT_EQ(shown.pixel(hover * shown.devicePixelRatio()) | 0xFF000000u, qRgb(0, 0, 0));

    const QString path = dir.FilePath(QStringLiteral("pairs.png"));
    modal.AnswerFile(path);
    frm_mdi->mnu_file_picture->trigger();
    const QImage png(path);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(Differing(png, chartAlone), 0);
    EXPECT_EQ(Differing(chart->Picture(), shown), 0) << "the crosshair stays on screen";
}

#include "ShellFixture.h"

#include "support/RecordingModalDialogs.h"
#include "support/WindowTest.h"

#include "data/csv_import.h"
#include "data/draw_calendar.h"
#include "controls/Rptgrid.h"
#include "shell/ImportPreview.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QThreadPool>
#include <QTimer>

namespace {

const char *const Months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A results site's download, newest first, with ball set, machine and draw number after the
// bonus: every draw the calendar dates, then the same again (repeats, rejected), until the
// file would pass `bytes`. Every 97th row is damaged: a Tuesday, or a ball out of range.
QByteArray PublishedCsv(qint64 bytes)
{
    QByteArray out = "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,Machine,DrawNumber\r\n";
    out.reserve(bytes);
    for (int i = 0;; ++i) {
        const int d = HighestCalendarDraw - (i % HighestCalendarDraw);
        int y, m, day;
        DecodeDate(DateOfDrawNumber(static_cast<int16_t>(d)) - (i % 97 == 50 ? 4 : 0), y, m, day);
        QByteArray row = QByteArray::number(day).rightJustified(2, '0') + '-' + Months[m - 1] + '-' + QByteArray::number(y);
        for (int j = 0; j < 6; ++j)
            row += ',' + QByteArray::number(i % 97 == 10 && j == 2 ? 50 : (d * 7 + j * 8) % 49 + 1);
        row += ',' + QByteArray::number((d * 7 + 48) % 49 + 1);
        row += ',' + QByteArray::number(d % 12 + 1) + (d % 2 ? ",Merlin," : ",Arthur,") + QByteArray::number(d) + "\r\n";
        if (out.size() + row.size() > bytes)
            break;
        out += row;
    }
    return out;
}

class ImportThreadTest : public ShellTest {
protected:
    void Open(const DrawRows &draws)
    {
        dir.Write(ResultsFileName, FileOf(draws));
        ShowMain();
        ASSERT_NE(frm_numbers, nullptr);
    }

    RecordingModalDialogs modal;
};

// A 10 ms timer that records the longest time between two of its ticks: how long the event
// loop was kept from them. Each tick also calls `look`.
class GapProbe {
public:
    explicit GapProbe(std::function<void()> look = {}) : look_(std::move(look))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        clock_.start();
        timer_.start(10);
    }
    // The gap up to now counts too.
    void Stop()
    {
        if (timer_.isActive())
            Tick();
        timer_.stop();
    }
    qint64 Longest() const { return longest_; }

private:
    void Tick()
    {
        const qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
        if (look_)
            look_();
    }

    std::function<void()> look_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// The import's progress dialog while it shows.
QProgressDialog *Bar()
{
    for (QProgressDialog *d : frm_mdi->findChildren<QProgressDialog *>())
        if (d->isVisible())
            return d;
    return nullptr;
}

TEST_F(ImportThreadTest, ABigFileIsReadWithTheWindowAnsweringAndTheBarCoversTheWholeImport)
{
    Open(SampleDraws(3000));
    dir.Write(QStringLiteral("big.csv"), PublishedCsv(MaxCsvFileSize));
    modal.AnswerFile(dir.FilePath(QStringLiteral("big.csv")));
    std::vector<int> seen;   // the bar's values at the probe's ticks
    GapProbe probe([&] {
        if (QProgressDialog *bar = Bar())
            seen.push_back(bar->value());
    });
    qint64 longest = -1;
    bool barAtPreview = true;
    QString summary, rejectedTitle;
    int rejectedListed = -1;
    modal.OnExecute = [&](QDialog &d) {
        // The gaps between the ticks so far, the preview's own building included.
        probe.Stop();
        longest = probe.Longest();
        barAtPreview = Bar() != nullptr;
        if (auto *p = dynamic_cast<TImportPreview *>(&d)) {
            summary = p->lbl_summary->text();
            rejectedTitle = p->lbl_rejected->text();
            rejectedListed = p->grid_rejected->model()->rowCount();
        }
        return int(QDialog::Rejected);
    };
    frm_mdi->mnu_file_import->trigger();
    EXPECT_EQ(modal.Shown, (QStringList{"Import Draws", "Import Draws"}));
    // Of the many rows rejected the first are listed, all of them counted.
    EXPECT_EQ(rejectedListed, 10000);
    EXPECT_TRUE(rejectedTitle.startsWith("Rejected rows, left out (the first 10000 of ")) << rejectedTitle.toStdString();
    EXPECT_TRUE(summary.startsWith("big.csv: 6248 new draws, ")) << summary.toStdString();
    EXPECT_LT(longest, 100);
    // The bar showed early in the reading, rose to the end of the last stage and closed for the preview.
    ASSERT_FALSE(seen.empty());
    EXPECT_LT(seen.front(), 300);
    EXPECT_GT(seen.back(), 900);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FALSE(barAtPreview);
    EXPECT_EQ(frm_numbers->DrawCount(), 3000);
}

// The list as the Drawn Numbers window shows it, every cell.
QStringList ListCells()
{
    QStringList out;
    const auto *grid = frm_numbers->grid_numbers;
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
            out << grid->Cells(c, r);
    return out;
}

TEST_F(ImportThreadTest, CancelStopsTheImportInAnyStageWithNothingChanged)
{
    Open(SampleDraws(3000));
    const QByteArray big = PublishedCsv(MaxCsvFileSize);
    dir.Write(QStringLiteral("big.csv"), big);
    const QStringList list = ListCells();
    const QByteArray saved = dir.Read(ResultsFileName);
    const QStringList files = QDir(dir.Path()).entryList(QDir::Files);
    // The bar's value at which Cancel is pressed: in the parse, and among the rows.
    for (const int at : {0, 400}) {
        SCOPED_TRACE(at);
        modal.Shown.clear();
        modal.AnswerFile(dir.FilePath(QStringLiteral("big.csv")));
        bool pressed = false;
        GapProbe probe([&] {
            QProgressDialog *bar = Bar();
            if (!pressed && bar && bar->value() >= at) {
                pressed = true;
                QTest::mouseClick(bar->findChild<QPushButton *>(), Qt::LeftButton);
            }
        });
        frm_mdi->mnu_file_import->trigger();
        probe.Stop();
        EXPECT_TRUE(pressed);
        EXPECT_EQ(modal.Shown, QStringList{"Import Draws"});   // no preview
        EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.LastText().toStdString();
        EXPECT_EQ(Bar(), nullptr);
        EXPECT_EQ(ListCells(), list);
        // The worker ends soon after: it looks at the cancel every few thousand lines.
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(60000));
    }
    EXPECT_EQ(dir.Read(ResultsFileName), saved);
    EXPECT_EQ(dir.Read(QStringLiteral("big.csv")), big);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), files);

    // The next import runs as usual.
    modal.AnswerFile(QStringLiteral(ANALYSIS_FIXTURES "/csv/published.csv"));
    QString summary;
    modal.OnExecute = [&](QDialog &d) {
        summary = static_cast<TImportPreview &>(d).lbl_summary->text();
        return int(QDialog::Rejected);
    };
    frm_mdi->mnu_file_import->trigger();
    EXPECT_EQ(summary, "published.csv: 4 new draws, 0 draws as held, 0 conflicts, 0 rows rejected. "
                       "Draws 3,001 to 3,021 are not in this file and stay missing.");
}

// The main window closed while the bar shows ends the program's loop as Application::Run
// does; the import ends with it, and the worker soon after.
TEST_F(ImportThreadTest, ClosingTheProgramDuringAnImportLeavesItUndone)
{
    Open(SampleDraws(3000));
    dir.Write(QStringLiteral("big.csv"), PublishedCsv(MaxCsvFileSize));
    const QByteArray saved = dir.Read(ResultsFileName);
    const QStringList list = ListCells();
    modal.AnswerFile(dir.FilePath(QStringLiteral("big.csv")));
    QObject::connect(frm_mdi, &TForm::Closed, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    bool closed = false;
    GapProbe probe([&] {
        if (!closed && Bar()) {
            closed = true;
            frm_mdi->close();
        }
    });
    QTimer::singleShot(0, frm_mdi->mnu_file_import, &QAction::trigger);
    QCoreApplication::exec();
    probe.Stop();
    EXPECT_TRUE(closed);
    EXPECT_EQ(modal.Shown, QStringList{"Import Draws"});
    EXPECT_EQ(Bar(), nullptr);
    ASSERT_NE(frm_numbers, nullptr);
    EXPECT_EQ(ListCells(), list);
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(60000));
    EXPECT_EQ(dir.Read(ResultsFileName), saved);
}

// What a preview shows of its plan: the summary, every cell of its lists, and the draws
// Import would write with every conflict taken.
QStringList Shown(TImportPreview &p)
{
    QStringList out{p.lbl_summary->text()};
    const QAbstractItemView *views[] = {p.grid_new, p.grid_conflicts, p.grid_rejected};
    for (const QAbstractItemView *view : views) {
        const QAbstractItemModel *m = view->model();
        out << QStringLiteral("%1 rows").arg(m->rowCount());
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                out << m->index(r, c).data().toString();
    }
    QTest::mouseClick(p.btn_take_all, Qt::LeftButton);
    for (const TImportedDraw &d : p.DrawsToWrite())
        out << QStringLiteral("%1: %2 %3 %4").arg(d.Line).arg(d.Draw).arg(d.DateText, TImportPreview::NumbersText(d.Numbers));
    return out;
}

// An import through the worker shows and writes what reading the file here gives.
TEST_F(ImportThreadTest, TheThreadedImportGivesWhatReadingHereGives)
{
    DrawRows held = SampleDraws(5000);
    held[3021] = {0, 0, 0, 0, 0, 0, 0};              // missing
    held[3023] = {2, 8, 19, 26, 38, 46, 5};          // a conflict with published.csv
    held[4990] = {1, 2, 3, 4, 5, 6, 7};              // a conflict with the generated file
    Open(held);
    dir.Write(QStringLiteral("generated.csv"), PublishedCsv(400 * 1024));
    dir.Write(QStringLiteral("early.csv"), "Date,1,2,3,4,5,6,Bonus\n"
                                           "01/11/1994,1,2,3,4,5,6,7\n"
                                           "18/12/2024,3,9,17,28,33,41,12\n"
                                           "17/12/2024,3,9,17,28,33,41,12\n");
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom), us(QLocale::English, QLocale::UnitedStates);
    struct Case {
        QString file;
        QLocale dates;
        QString among;   // a cell the preview shows
    } cases[] = {
        {QStringLiteral(ANALYSIS_FIXTURES "/csv/published.csv"), uk, QStringLiteral("2 8 19 26 38 47 + 5")},
        {QStringLiteral(ANALYSIS_FIXTURES "/csv/rejects.csv"), uk, QStringLiteral("17-Dec-2024 is a Tuesday: there is no draw that day")},
        {dir.FilePath(QStringLiteral("generated.csv")), uk, QStringLiteral("ball 3 is 50, outside 1 to 49")},
        // The worker writes the reasons' dates in the format set here.
        {dir.FilePath(QStringLiteral("early.csv")), us, QStringLiteral("01/11/1994 is before the first draw, on 11/19/1994")},
    };
    struct RestoreDates {
        ~RestoreDates() { SetShortDateLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    } restore;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        SetShortDateLocale(c.dates);
        QByteArray bytes;
        {
            QFile f(c.file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        const TCsvTable table = ReadCsv(bytes);
        const TColumnGuess guess = DetectColumns(table, 7, 49);
        ASSERT_TRUE(guess.Certain);
        const TImportPlan plan = ClassifyDraws(ReadDraws(table, guess.Columns, 7, 49), *frm_numbers->grid_numbers, frm_numbers->DrawCount(), 7);
        TImportPreview here(plan, c.file);
        const QStringList expected = Shown(here);

        modal.AnswerFile(c.file);
        QStringList shown;
        modal.OnExecute = [&](QDialog &d) {
            shown = Shown(static_cast<TImportPreview &>(d));
            return int(QDialog::Rejected);
        };
        frm_mdi->mnu_file_import->trigger();
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(shown.contains(c.among)) << shown.mid(0, 40).join(" | ").toStdString();
        EXPECT_GT(plan.New.size() + plan.Identical.size() + plan.Conflicts.size(), 0u);
    }
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.LastText().toStdString();
}

} // namespace

/*
 * Runs the File menu's import and export against a real main window, with the modal dialogs
 * answered by the test. A test writes a results file, opens the window, queues a file path and a
 * handler for the dialogs, then triggers the menu item, which returns once the dialogs are done.
 * Import goes from the file chooser, through a question about columns if they are unclear, to a
 * preview, and changes the list but not the results file until Save. Export follows the active
 * window, so that window is activated and the menu updated before its items are checked.
 */
#include "ShellFixture.h"

#include "support/RecordingModalDialogs.h"
#include "support/WindowTest.h"

#include "controls/Freqency.h"
#include "controls/Rptgrid.h"
#include "controls/Scatter.h"
#include "base/Convert.h"
#include "data/csv_import.h"
#include "data/draw_calendar.h"
#include "platform/Buttons.h"
#include "shell/ColumnMapping.h"
#include "shell/ImportPreview.h"
#include "views/Freq.h"
#include "views/Pairs.h"
#include "views/Stats.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

// A preview list's text as it shows it.
QString Text(const QTableView *view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

// ANALYSIS_FIXTURES has to be a string literal set by the build, since it is joined to "/csv/" at
// compile time.
QString Fixture(const char *name)
{
    return QStringLiteral(ANALYSIS_FIXTURES "/csv/") + QString::fromLatin1(name);
}

class ImportExportTest : public ShellTest {
protected:
    // The results file is written before the main window is shown, so that the window starts with
    // these draws.
    void Open(const DrawRows &draws)
    {
        dir.Write(ResultsFileName, FileOf(draws));
        ShowMain();
        ASSERT_NE(frm_numbers, nullptr);
    }

    // The numbers of a draw as the list shows them.
    QStringList Row(int draw) const
    {
        // Takes a draw number counted from 1, while grid rows count from 0. Columns 2 to 7 hold
        // the six numbers and column 8 the bonus, so the result has seven entries with the bonus
        // last.
        QStringList out;
        for (int c = 2; c <= 8; ++c)
            out << frm_numbers->grid_numbers->Cells(c, draw - 1);
        return out;
    }

    // Answers the preview: lets the test look at it and press one of its buttons.
    void OnPreview(std::function<void(TImportPreview &)> look)
    {
        // The handler stands in for the dialog's own event loop and its return value is the
        // dialog's answer. A button pressed in `look` sets the result; if none is pressed, it
        // stays at Rejected and nothing is imported. Another kind of dialog fails the test and is
        // rejected, so the import still comes to an end.
        modal.OnExecute = [look](QDialog &d) {
            auto *preview = dynamic_cast<TImportPreview *>(&d);
            EXPECT_NE(preview, nullptr) << d.windowTitle().toStdString();
            if (!preview)
                return int(QDialog::Rejected);
            look(*preview);
            return preview->result();
        };
    }

    void Activate(TForm *form)
    {
        // Export and picture depend on the active window. The events are processed first so that
        // the activation has taken effect when the menu is updated.
        frm_mdi->ClientArea()->setActiveSubWindow(form->SubWindow());
        QCoreApplication::processEvents();
        frm_mdi->UpdateFileMenu();
    }

    // Answers the modal dialogs of the test and keeps the titles it met, in order, in Shown.
    // Message boxes are counted apart from these, in the fixture's `dialogs`.
    RecordingModalDialogs modal;
};

TEST_F(ImportExportTest, ThePreviewShowsEachKindAndImportPutsTheChosenDrawsIntoTheListUnsaved)
{
    // Held: draw 3022 missing (zeros), 3023 the file's numbers in another order, 3024 another bonus.
    DrawRows draws = SampleDraws(3024);
    // Index 3021 is draw 3022. Against the file, the zeros count as a new draw, the reordered draw
    // 3023 counts as held, and draw 3024 is a conflict: its sixth number is 46 here and 47 in the
    // file, with the bonus 5 in both.
    draws[3021] = {0, 0, 0, 0, 0, 0, 0};
    draws[3022] = {44, 7, 11, 23, 30, 36, 1};
    draws[3023] = {2, 8, 19, 26, 38, 46, 5};
    Open(draws);
    // Kept to show later that the import alone leaves the file on disk byte for byte as it was.
    const QByteArray saved = dir.Read(ResultsFileName);

    modal.AnswerFile(Fixture("published.csv"));
    OnPreview([](TImportPreview &p) {
        EXPECT_EQ(p.lbl_summary->text(), "published.csv: 2 new draws, 1 draw as held, 1 conflict, 0 rows rejected.");
        EXPECT_FALSE(p.grid_rejected->isVisibleTo(&p));
        ASSERT_EQ(p.grid_new->model()->rowCount(), 2);
        EXPECT_EQ(Text(p.grid_new, 1, 0), "3025");
        EXPECT_EQ(Text(p.grid_new, 1, 1), "18/12/2024");
        EXPECT_EQ(Text(p.grid_new, 1, 2), "3 9 17 28 33 41 + 12");
        ASSERT_EQ(p.grid_conflicts->model()->rowCount(), 1);
        EXPECT_EQ(Text(p.grid_conflicts, 0, 2), "2 8 19 26 38 46 + 5");
        EXPECT_EQ(Text(p.grid_conflicts, 0, 3), "2 8 19 26 38 47 + 5");
        // The argument is the row in the conflict list, not a draw number; row 0 is draw 3024.
        EXPECT_FALSE(p.TakeImported(0));   // the list is kept unless asked
        QTest::mouseClick(p.btn_take_all, Qt::LeftButton);
        EXPECT_TRUE(p.TakeImported(0));
        QTest::mouseClick(p.btn_import, Qt::LeftButton);
    });
    frm_mdi->mnu_file_import->trigger();

    // The file chooser and the preview share a title, so two equal entries mean that both were
    // shown, with no question about columns between them.
    EXPECT_EQ(modal.Shown, (QStringList{"Import Draws", "Import Draws"}));
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(frm_numbers->DrawCount(), 3025);
    EXPECT_EQ(Row(3022), (QStringList{"4", "15", "21", "29", "40", "49", "18"}));
    // A draw counted as held keeps the order it had in the list; the file's ascending order does
    // not replace it.
    EXPECT_EQ(Row(3023), (QStringList{"44", "7", "11", "23", "30", "36", "1"}));   // as held
    EXPECT_EQ(Row(3024), (QStringList{"2", "8", "19", "26", "38", "47", "5"}));
    EXPECT_EQ(frm_numbers->grid_numbers->Cells(0, 3024), "3025");
    EXPECT_EQ(frm_numbers->grid_numbers->Cells(1, 3024), "18/12/2024");
    EXPECT_EQ(Row(3025), (QStringList{"3", "9", "17", "28", "33", "41", "12"}));
    // The newest imported draw is selected and shown on the current-draw row.
    EXPECT_EQ(frm_numbers->grid_numbers->Row(), 3024);
    EXPECT_EQ(frm_numbers->grid_current->Cells(0, 0), "3025");
    // Unsaved until Save, which writes them.
    EXPECT_EQ(dir.Read(ResultsFileName), saved);
    Click(frm_numbers->btn_save);
    EXPECT_TRUE(dir.Read(ResultsFileName).contains("3025=3 9 17 28 33 41 12 "));
    // Column 7 of the stored results is the bonus, whereas the grid shows it in column 8.
    EXPECT_EQ(DrawResults->GetValue(3024, 7), 5);
}

TEST_F(ImportExportTest, CancelChangesNothingAndKeptConflictsStayAsHeld)
{
    DrawRows draws = SampleDraws(3024);
    draws[3023] = {2, 8, 19, 26, 38, 46, 5};
    Open(draws);
    const QStringList held = Row(3024);

    modal.AnswerFile(Fixture("published.csv"));
    // Cancel comes first, on the same window, so the second import also shows that the cancelled
    // one left nothing behind.
    OnPreview([](TImportPreview &p) { QTest::mouseClick(p.btn_cancel, Qt::LeftButton); });
    frm_mdi->mnu_file_import->trigger();
    EXPECT_EQ(frm_numbers->DrawCount(), 3024);
    EXPECT_EQ(Row(3024), held);

    modal.AnswerFile(Fixture("published.csv"));
    // Import is pressed without touching the conflict, so the default choice applies: draw 3024
    // stays as held while the new draw 3025 is still added.
    OnPreview([](TImportPreview &p) { QTest::mouseClick(p.btn_import, Qt::LeftButton); });
    frm_mdi->mnu_file_import->trigger();
    EXPECT_EQ(frm_numbers->DrawCount(), 3025);
    EXPECT_EQ(Row(3024), held);
    EXPECT_EQ(Row(3025), (QStringList{"3", "9", "17", "28", "33", "41", "12"}));
}

TEST_F(ImportExportTest, RejectedRowsAreListedAndImportIsOffWhenNothingWouldChange)
{
    Open(SampleDraws(3030));
    modal.AnswerFile(Fixture("rejects.csv"));
    // The preview's values are copied out and checked after the menu item returns. importEnabled
    // starts as true, the opposite of what is expected, so the test also fails if the preview
    // never appears.
    int rejected = 0;
    QString first;
    bool importEnabled = true;
    OnPreview([&](TImportPreview &p) {
        rejected = p.grid_rejected->model()->rowCount();
        first = Text(p.grid_rejected, 0, 0) + ": " + Text(p.grid_rejected, 0, 1);
        importEnabled = p.btn_import->isEnabled();
        QTest::mouseClick(p.btn_cancel, Qt::LeftButton);
    });
    frm_mdi->mnu_file_import->trigger();
    EXPECT_EQ(rejected, 11);
    EXPECT_EQ(first, "3: 17-Dec-2024 is a Tuesday: there is no draw that day");
    EXPECT_FALSE(importEnabled);   // the two good rows are conflicts, kept as held
}

TEST_F(ImportExportTest, FilesThatCannotBeReadGetAMessageAndChangeNothing)
{
    Open(SampleDraws(5));
    // The first three files exist but are refused for their content, the last does not exist.
    // Messages are compared by their beginning, because the one for a missing file goes on after
    // the fixed words.
    struct Row {
        const char *name;
        QByteArray bytes;   // the file is not written where empty and `missing`
        bool missing;
        const char *message;
    } rows[] = {
        {"empty.csv", QByteArray(), false, "Cannot import empty.csv: the file is empty: it holds no draws."},
        {"junk.bin", QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0", 10), false,
         "Cannot import junk.bin: the file holds binary data, not text: it is not a list of draws."},
        {"long.csv", QByteArray(1 << 20, '7') + "\n", false,
         "Cannot import long.csv: line 1 is longer than 10000 characters: the file is not a list of draws."},
        {"gone.csv", QByteArray(), true, "Unable to read "},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.FilePath(QString::fromLatin1(row.name));
        if (!row.missing)
            dir.Write(QString::fromLatin1(row.name), row.bytes);
        // The loop reuses one window and one set of recorders, so both are emptied to make the
        // counts below belong to this file alone.
        dialogs.Clear();
        modal.Shown.clear();
        modal.AnswerFile(path);
        frm_mdi->mnu_file_import->trigger();
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_TRUE(dialogs.LastText().startsWith(QString::fromLatin1(row.message))) << dialogs.LastText().toStdString();
        EXPECT_EQ(modal.Shown, QStringList{"Import Draws"});   // no preview
        EXPECT_EQ(frm_numbers->DrawCount(), 5);
    }
}

TEST_F(ImportExportTest, ImportWaitsUntilTheDrawBeingEditedIsDone)
{
    Open(SampleDraws(5));
    Click(frm_numbers->btn_add);
    modal.AnswerFile(Fixture("published.csv"));
    frm_mdi->mnu_file_import->trigger();
    EXPECT_EQ(dialogs.LastText(), "Accept or cancel the draw being edited in the Drawn Numbers window before importing");
    // Five draws and the row that Add has opened make six; a refused import must neither drop that
    // row nor fill it.
    EXPECT_EQ(frm_numbers->grid_numbers->RowCount(), 6);   // the row being added, untouched
}

TEST_F(ImportExportTest, ColumnsThatCannotBeToldAreAskedFor)
{
    Open(SampleDraws(3020));
    const QString path = dir.FilePath(QStringLiteral("draws.csv"));
    // The titles Date and Bonus are recognised, but "Draw 1" to "Draw 6" are not taken as ball
    // columns, which is what brings up the question.
    dir.Write(QStringLiteral("draws.csv"), "Date,Draw 1,Draw 2,Draw 3,Draw 4,Draw 5,Draw 6,Bonus\n18-Dec-2024,3,9,17,28,33,41,12\n");
    modal.AnswerFile(path);
    bool okBefore = true, okAfter = false;
    int imported = 0;
    // One handler serves both dialogs and tells them apart by type: the column question comes
    // first, then the preview.
    modal.OnExecute = [&](QDialog &d) {
        if (auto *m = dynamic_cast<TColumnMapping *>(&d)) {
            EXPECT_TRUE(m->chk_header->isChecked());
            EXPECT_EQ(m->cmb_date->currentText(), "Column 1");
            EXPECT_EQ(m->cmb_numbers.back()->currentText(), "Column 8");   // the bonus, by its title
            okBefore = m->btn_ok->isEnabled();
            // The dates are in Column 1, so ball 1 (i = 0) is in Column 2 and ball 6 (i = 5) in
            // Column 7. Index n in the box stands for Column n, hence i + 2.
            for (int i = 0; i < 6; ++i)
                m->cmb_numbers[static_cast<size_t>(i)]->setCurrentIndex(i + 2);
            okAfter = m->btn_ok->isEnabled();
            QTest::mouseClick(m->btn_ok, Qt::LeftButton);
            return m->result();
        }
        auto *p = dynamic_cast<TImportPreview *>(&d);
        imported = p ? p->grid_new->model()->rowCount() : -1;
        QTest::mouseClick(p->btn_import, Qt::LeftButton);
        return p->result();
    };
    frm_mdi->mnu_file_import->trigger();
    EXPECT_EQ(modal.Shown, (QStringList{"Import Draws", "Import Draws: Columns", "Import Draws"}));
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(okAfter);
    EXPECT_EQ(imported, 1);
    // Draws 3021 to 3024 were not in the file: the gap shows as missing draws.
    EXPECT_EQ(frm_numbers->DrawCount(), 3025);
    // The list grows from 3020 to 3025 draws for a single imported row; the four in between are
    // filled with zeros, which is how a missing draw is held.
    EXPECT_EQ(Row(3022), (QStringList{"0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(Row(3025), (QStringList{"3", "9", "17", "28", "33", "41", "12"}));
}

TEST_F(ImportExportTest, TheDrawnNumbersExportImportsBackAsTheSameDraws)
{
    Open(SampleDraws(30));
    Activate(frm_numbers);
    ASSERT_TRUE(frm_mdi->mnu_file_export->isEnabled());
    EXPECT_FALSE(frm_mdi->mnu_file_picture->isEnabled());   // the list has no chart
    const QString path = dir.FilePath(QStringLiteral("numbers.csv"));
    modal.AnswerFile(path);
    frm_mdi->mnu_file_export->trigger();
    EXPECT_EQ(modal.Suggested, "Drawn Numbers.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray csv = f.readAll();
    EXPECT_TRUE(csv.startsWith("No,Date,1,2,3,4,5,6,Bonus\r\n1,19/11/1994,8,16,24,32,40,48,4\r\n")) << csv.left(80).toStdString();
    // One line of titles and 30 draws, each with its own line end.
    EXPECT_EQ(csv.count('\n'), 31);

    // Read back, every draw is the one the list holds.
    const TCsvDraws back = ReadDrawsFromCsv(csv, 7, 49);
    ASSERT_EQ(back.Draws.size(), 30u);
    EXPECT_TRUE(back.Rejected.empty());
    for (const TImportedDraw &d : back.Draws) {
        // The file has each draw's six numbers in ascending order with the bonus last, so the held
        // draw is sorted without its last element. Sorting all seven would move the bonus in among
        // the numbers.
        std::vector<int> held = SampleDraws(30)[static_cast<size_t>(d.Draw - 1)];
        std::sort(held.begin(), held.end() - 1);
        EXPECT_EQ(std::vector<int>(d.Numbers.begin(), d.Numbers.end()), held) << d.Draw;
    }
    // Through the menu, the same file is all draws as held.
    modal.AnswerFile(path);
    QString summary;
    // No button is pressed, so the preview ends as rejected; the summary is all that is needed
    // here.
    OnPreview([&](TImportPreview &p) { summary = p.lbl_summary->text(); });
    frm_mdi->mnu_file_import->trigger();
    EXPECT_EQ(summary, "numbers.csv: 0 new draws, 30 draws as held, 0 conflicts, 0 rows rejected.");
}

TEST_F(ImportExportTest, AnAnalysisWindowExportsItsGridAndItsChart)
{
    Open(SampleDraws(12));
    frm_mdi->mnu_frequency->trigger();
    ASSERT_NE(frm_frequency, nullptr);
    Activate(frm_frequency);
    // The two items are judged separately: the table needs counted results, while the chart can be
    // saved before anything is calculated.
    EXPECT_FALSE(frm_mdi->mnu_file_export->isEnabled());   // nothing counted yet
    EXPECT_TRUE(frm_mdi->mnu_file_picture->isEnabled());
    QTest::mouseClick(frm_frequency->btn_calculate, Qt::LeftButton);
    frm_mdi->UpdateFileMenu();
    ASSERT_TRUE(frm_mdi->mnu_file_export->isEnabled());

    const QString csvPath = dir.FilePath(QStringLiteral("freq.csv"));
    modal.AnswerFile(csvPath);
    frm_mdi->mnu_file_export->trigger();
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on each line, which is why the
    // comparisons below include it.
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);   // titles, counts, the empty rest after the last line end
    EXPECT_TRUE(lines[0].startsWith("1,2,3,")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(",49\r"));
    QStringList counts;
    // Row 1 of the grid holds the counts for 1 to 49, row 0 the titles.
    for (int c = 0; c < 49; ++c)
        counts << frm_frequency->grid_frequencies->Cells(c, 1);
    EXPECT_EQ(QString::fromUtf8(lines[1]), counts.join(',') + '\r');

    const QString pngPath = dir.FilePath(QStringLiteral("freq.png"));
    modal.AnswerFile(pngPath);
    frm_mdi->mnu_file_picture->trigger();
    EXPECT_EQ(modal.Suggested, frm_frequency->SubWindow()->windowTitle() + ".png");
    const QImage png(pngPath);
    const QImage &shown = frm_frequency->FrequencyChart1->Picture();
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), shown.size());
    // Both pictures are brought to one format because QImage treats images of different formats as
    // unequal even when their pixels match.
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));

    // The pair chart has a picture and no table; a save that fails says so.
    frm_mdi->mnu_pair->trigger();
    Activate(frm_pairs);
    EXPECT_FALSE(frm_mdi->mnu_file_export->isEnabled());
    EXPECT_TRUE(frm_mdi->mnu_file_picture->isEnabled());
    dialogs.Clear();
    // The folder does not exist, so the write has to fail; the program must report the path and
    // leave no file.
    const QString nowhere = dir.FilePath(QStringLiteral("no such folder/pairs.png"));
    modal.AnswerFile(nowhere);
    frm_mdi->mnu_file_picture->trigger();
    EXPECT_EQ(dialogs.LastText(), "Unable to write to " + nowhere);
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST_F(ImportExportTest, TheStatisticsTableExportsInItsPresentOrder)
{
    Open(SampleDraws(40));
    frm_mdi->mnu_statistics->trigger();
    ASSERT_NE(frm_statistics, nullptr);
    Activate(frm_statistics);
    EXPECT_FALSE(frm_mdi->mnu_file_export->isEnabled());
    QTest::mouseClick(frm_statistics->btn_calculate, Qt::LeftButton);
    // Sorted after the calculation, so the table on screen is no longer in its first order and the
    // export has to follow the view.
    frm_statistics->grid_statistics->sortByColumn(0, Qt::DescendingOrder);
    frm_mdi->UpdateFileMenu();
    ASSERT_TRUE(frm_mdi->mnu_file_export->isEnabled());
    const QString path = dir.FilePath(QStringLiteral("stats.csv"));
    modal.AnswerFile(path);
    frm_mdi->mnu_file_export->trigger();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    const QAbstractItemModel *shown = frm_statistics->grid_statistics->model();
    // The titles and the empty piece after the last line end add two to the number of rows.
    ASSERT_EQ(lines.size(), shown->rowCount() + 2);
    // Captions on one line each; the rows as sorted, 49 first.
    EXPECT_FALSE(lines[0].contains('"')) << lines[0].toStdString();
    // A plain split at commas counts the columns correctly because no title is quoted, so none
    // contains a comma of its own.
    EXPECT_EQ(lines[0].split(',').size(), shown->columnCount());
    EXPECT_TRUE(lines[1].startsWith("49,")) << lines[1].toStdString();
    EXPECT_EQ(QString::fromUtf8(lines[1].split(',').value(1)), shown->index(0, 1).data().toString());
}

// With no results file there are no draws, yet import stays on, so that an empty list can be
// filled from a file.
TEST_F(ImportExportTest, AnEmptyListHasNothingToExport)
{
    ShowMain();
    ASSERT_NE(frm_numbers, nullptr);
    Activate(frm_numbers);
    EXPECT_FALSE(frm_mdi->mnu_file_export->isEnabled());
    EXPECT_FALSE(frm_mdi->mnu_file_picture->isEnabled());
    EXPECT_TRUE(frm_mdi->mnu_file_import->isEnabled());
}

TEST_F(ImportExportTest, TheDrawsHeldAsTheyAreAreListedCollapsed)
{
    DrawRows draws = SampleDraws(3024);
    draws[3022] = {44, 7, 11, 23, 30, 36, 1};   // 3023 as the file has it, in another order
    Open(draws);
    modal.AnswerFile(Fixture("published.csv"));
    // Each flag starts at the opposite of its expected value, so a preview that never opens cannot
    // pass as collapsed, opened and collapsed again.
    bool shownAtFirst = true, shownOpened = false, shownClosed = true;
    QStringList row;
    OnPreview([&](TImportPreview &p) {
        ASSERT_TRUE(p.btn_identical->isVisibleTo(&p));
        EXPECT_EQ(p.btn_identical->text(), "The draw the list holds as it is");
        shownAtFirst = p.grid_identical->isVisibleTo(&p);
        QTest::mouseClick(p.btn_identical, Qt::LeftButton);
        shownOpened = p.grid_identical->isVisibleTo(&p);
        ASSERT_EQ(p.grid_identical->model()->rowCount(), 1);
        for (int c = 0; c < 3; ++c)
            row << Text(p.grid_identical, 0, c);
        QTest::mouseClick(p.btn_identical, Qt::LeftButton);
        shownClosed = p.grid_identical->isVisibleTo(&p);
        QTest::mouseClick(p.btn_cancel, Qt::LeftButton);
    });
    frm_mdi->mnu_file_import->trigger();
    EXPECT_FALSE(shownAtFirst);
    EXPECT_TRUE(shownOpened);
    EXPECT_FALSE(shownClosed);
    // The preview shows the numbers in ascending order: 44, held first, comes last before the
    // bonus.
    EXPECT_EQ(row, (QStringList{"3023", "11/12/2024", "7 11 23 30 36 44 + 1"}));
}

TEST_F(ImportExportTest, ADrawNumberColumnIsNeverImportedAsTheBonus)
{
    // A UK-layout file, newest first, with a draw counter last; five rows damaged.
    Open(SampleDraws(700));
    modal.AnswerFile(Fixture("damaged_uk.csv"));
    QString bonusColumn;
    bool okAtOnce = false;
    int imported = 0, rejected = 0;
    modal.OnExecute = [&](QDialog &d) {
        // Too few rows hold a bonus to be sure: asked, with the file's bonus column proposed.
        if (auto *m = dynamic_cast<TColumnMapping *>(&d)) {
            bonusColumn = m->cmb_numbers.back()->currentText();
            okAtOnce = m->btn_ok->isEnabled();
            QTest::mouseClick(m->btn_ok, Qt::LeftButton);
            return m->result();
        }
        auto *p = dynamic_cast<TImportPreview *>(&d);
        if (!p)
            return int(QDialog::Rejected);
        imported = p->grid_new->model()->rowCount();
        rejected = p->grid_rejected->model()->rowCount();
        QTest::mouseClick(p->btn_import, Qt::LeftButton);
        return p->result();
    };
    frm_mdi->mnu_file_import->trigger();
    EXPECT_EQ(modal.Shown, (QStringList{"Import Draws", "Import Draws: Columns", "Import Draws"}));
    EXPECT_EQ(bonusColumn, "Column 8");
    EXPECT_TRUE(okAtOnce);
    // The file covers draws 701 to 717, which is 17 rows: 12 are imported and the 5 damaged ones
    // (707, 708, 710, 712 and 714) are rejected.
    EXPECT_EQ(imported, 12);
    EXPECT_EQ(rejected, 5);

    Click(frm_numbers->btn_save);
    const QByteArray saved = dir.Read(ResultsFileName);
    EXPECT_TRUE(saved.contains("701=4 8 35 37 38 45 32 ")) << saved.right(600).toStdString();
    EXPECT_TRUE(saved.contains("717=3 14 22 27 31 42 40 "));
    // These are the 12 imported draws with their true bonus. A draw counter taken for the bonus
    // would give other values here.
    const std::pair<int, int> bonuses[] = {{701, 32}, {702, 20}, {703, 15}, {704, 14}, {705, 13}, {706, 6},
                                           {709, 11}, {711, 3}, {713, 7}, {715, 32}, {716, 16}, {717, 40}};
    for (const auto &[draw, bonus] : bonuses)
        EXPECT_EQ(DrawResults->GetValue(draw, 7), bonus) << draw;
}

TEST_F(ImportExportTest, AFileWithoutABonusBallColumnImportsNothing)
{
    // The Superzahl is drawn apart from the balls (0 to 9): no bonus ball.
    const DrawRows draws = SampleDraws(2980);
    Open(draws);
    dir.Write(QStringLiteral("lotto.csv"),
              "Datum;Zahl 1;Zahl 2;Zahl 3;Zahl 4;Zahl 5;Zahl 6;Superzahl\n"
              "12.06.24;3;12;19;27;38;45;3\n"
              "13.01.24;9;14;22;31;40;48;9\n"
              "06.01.24;6;11;20;26;33;41;0\n"
              "03.01.24;1;8;15;24;36;49;7\n");
    modal.AnswerFile(dir.FilePath(QStringLiteral("lotto.csv")));
    QString summary;
    bool importEnabled = true, anyList = true;
    OnPreview([&](TImportPreview &p) {
        summary = p.lbl_summary->text();
        importEnabled = p.btn_import->isEnabled();
        anyList = p.grid_new->isVisibleTo(&p) || p.btn_identical->isVisibleTo(&p) || p.grid_conflicts->isVisibleTo(&p) ||
                  p.grid_rejected->isVisibleTo(&p);
        QTest::mouseClick(p.btn_import, Qt::LeftButton);   // does nothing while disabled
        // Import should do nothing, so the preview is then closed with Cancel. Were Import to
        // work, the result would stay Accepted and the checks below would see it.
        if (p.result() != QDialog::Accepted)
            QTest::mouseClick(p.btn_cancel, Qt::LeftButton);
    });
    frm_mdi->mnu_file_import->trigger();
    EXPECT_EQ(modal.Shown, (QStringList{"Import Draws", "Import Draws"}));   // no question about columns
    EXPECT_TRUE(summary.startsWith("lotto.csv: this file has no bonus ball column, so nothing is imported.")) << summary.toStdString();
    EXPECT_FALSE(importEnabled);
    EXPECT_FALSE(anyList);
    EXPECT_EQ(frm_numbers->DrawCount(), 2980);
    // The draws that fall on the file's four dates: 3025 is 18 December 2024 and there are two
    // draws a week, so 3 January is 100 draws earlier, 2925, and 12 June is 46 after that, 2971.
    for (int d : {2925, 2926, 2928, 2971}) {
        QStringList held;
        for (int n : draws[static_cast<size_t>(d - 1)])
            held << QString::number(n);
        EXPECT_EQ(Row(d), held) << d;
    }
}

TEST_F(ImportExportTest, AFileOfCrLineEndsIsReadWithItsLineNumbers)
{
    Open(SampleDraws(3030));
    QFile f(Fixture("rejects.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    // Turns the line feeds into lone carriage returns. A reader that did not end lines at these
    // would see the whole file as one line.
    bytes.replace('\n', '\r');
    dir.Write(QStringLiteral("mac.csv"), bytes);
    modal.AnswerFile(dir.FilePath(QStringLiteral("mac.csv")));
    QStringList lines;
    OnPreview([&](TImportPreview &p) {
        for (int r = 0; r < p.grid_rejected->model()->rowCount(); ++r)
            lines << Text(p.grid_rejected, r, 0);
        QTest::mouseClick(p.btn_cancel, Qt::LeftButton);
    });
    frm_mdi->mnu_file_import->trigger();
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(lines, (QStringList{"3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}));
}

// An import past the last held draw leaves the draws in between missing: the preview says
// so, and Save writes the imported draws alone, no line of zeros for the others.
TEST_F(ImportExportTest, AnImportPastTheLastDrawLeavesTheDrawsBetweenMissing)
{
    Open(SampleDraws(300));
    QByteArray csv = "Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus\r\n";
    for (int d = 2991; d <= 3000; ++d) {
        int y = 0, m = 0, day = 0;
        // The file has no draw number column, so each draw is identified by its date, which must
        // be the real one for that number.
        DecodeDate(DateOfDrawNumber(static_cast<int16_t>(d)), y, m, day);
        csv += QStringLiteral("%1/%2/%3").arg(day, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(y).toLatin1();
        // Gives seven different numbers from 1 to 49: the offsets 6 to 42 differ by less than 49,
        // so no two meet after the remainder. Draw 2991 leaves 2, which makes 9 15 21 27 33 39 and
        // the bonus 45.
        for (int b = 1; b <= 7; ++b)
            csv += ',' + QByteArray::number((d + b * 6) % 49 + 1);
        csv += "\r\n";
    }
    dir.Write(QStringLiteral("late.csv"), csv);
    modal.AnswerFile(dir.FilePath(QStringLiteral("late.csv")));
    QString summary;
    OnPreview([&](TImportPreview &p) {
        summary = p.lbl_summary->text();
        QTest::mouseClick(p.btn_import, Qt::LeftButton);
    });
    frm_mdi->mnu_file_import->trigger();
    EXPECT_EQ(summary, "late.csv: 10 new draws, 0 draws as held, 0 conflicts, 0 rows rejected. "
                       "Draws 301 to 2,990 are not in this file and stay missing.");
    // The list counts up to the last draw, missing ones included: 300 held, 2,690 missing and 10
    // imported.
    ASSERT_EQ(frm_numbers->DrawCount(), 3000);
    QTest::mouseClick(frm_numbers->btn_save, Qt::LeftButton);
    const QByteArray saved = dir.Read(ResultsFileName);
    // 300 held and 10 imported draws take a line each; the other 4 line ends do not belong to
    // draws. The 2,690 missing draws add none.
    EXPECT_EQ(saved.count("\r\n"), 4 + 310);
    EXPECT_FALSE(saved.contains("=0 0 0")) << "no line of zeros";
    // The held part is unchanged to the byte, so saving appends the imported draws without
    // rewriting the earlier ones differently.
    EXPECT_TRUE(saved.startsWith(FileOf(SampleDraws(300))));
    EXPECT_TRUE(saved.contains("\r\n2991=")) << "the imported draws follow the held ones";
    EXPECT_TRUE(saved.endsWith("\r\n"));
}

} // namespace

// Undo and redo of the Drawn Numbers window's steps, and the recovery record that follows them.
#include "views/Numbers.h"

#include "controls/Rptgrid.h"
#include "controls/Ticket.h"
#include "data/csv_import.h"
#include "data/recovery.h"
#include "data/results_file.h"
#include "platform/Buttons.h"
#include "support/WindowTest.h"

#include <QFileInfo>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <vector>

namespace {

const DrawRows ThreeDraws{{1, 2, 3, 4, 5, 6, 7}, {30, 4, 22, 9, 41, 15, 2}, {8, 9, 10, 11, 12, 13, 14}};
const std::vector<int> Sorted2{4, 9, 15, 22, 30, 41, 2};  // draw 2 as Edit and Accept leave it
const std::vector<int> New4{3, 8, 21, 30, 33, 41, 27};

TImportedDraw Imported(int draw, const std::vector<int16_t> &numbers)
{
    TImportedDraw d;
    d.Draw = static_cast<int16_t>(draw);
    d.Numbers = numbers;
    return d;
}

void Key(QWidget *to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QTest::keyClick(to, key, modifiers);
}

class NumbersUndo : public WindowTest {
protected:
    void Open(const DrawRows &draws = ThreeDraws)
    {
        LoadFile(FileOf(draws));
        w = OpenForm<Tfrm_numbers>(614, 459);
    }
    void TearDown() override { delete w; }
    void Mark(int number, bool shift = false) { ::Mark(w->ticket1, number, shift); }

    // Edit and Accept of draw 2: its numbers sorted, a change.
    void EditDraw2()
    {
        w->ShowDraw(2);
        Click(w->btn_edit);
        Click(w->btn_accept);
    }
    // Add and Accept of the next draw with New4's numbers.
    void AddDraw()
    {
        Click(w->btn_add);
        for (size_t i = 0; i + 1 < New4.size(); ++i)
            Mark(New4[i]);
        Mark(New4.back(), true);
        Click(w->btn_accept);
    }
    // The list's draws, each its seven numbers.
    DrawRows ListDraws() const
    {
        DrawRows out;
        for (int r = 0; r < w->DrawCount(); ++r) {
            std::vector<int> row;
            for (int c = 2; c < 9; ++c)
                row.push_back(w->grid_numbers->Cells(c, r).toInt());
            out.push_back(row);
        }
        return out;
    }
    // The list as after Accept or Del: browsing, the current row on the current-draw line and
    // the ticket, the caption's mark and the exit question as the list differs from the file.
    void Expect(const DrawRows &draws, bool modified, const char *step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(ListDraws(), draws);
        EXPECT_EQ(w->HasUnsavedWork(), modified);
        EXPECT_EQ(w->ModifiedMark(), modified);
        EXPECT_FALSE(w->Editing());
        EXPECT_TRUE(w->grid_numbers->Enabled());
        const int r = w->grid_numbers->Row();
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(w->grid_current->Cells(c, 0), w->grid_numbers->Cells(c, r)) << "column " << c;
        EXPECT_EQ(w->ticket1->HighlightedCount(), 6);
        for (int c = 2; c < 8; ++c)
            EXPECT_TRUE(w->ticket1->Highlighted(w->grid_numbers->Cells(c, r).toInt())) << "column " << c;
        EXPECT_EQ(w->ticket1->BonusNumber(), w->grid_numbers->Cells(8, r).toInt());
        EXPECT_EQ(w->btn_delete->isEnabled(), r == w->DrawCount() - 1);
    }
    QString Data() const { return dir.FilePath(ResultsFileName); }

    Tfrm_numbers *w = nullptr;
};

// Accept, Del and Import are a step each: Ctrl+Z undoes them back to the file's list
// (unmodified, no mark), Ctrl+Shift+Z and Ctrl+Y redo them, the file untouched; the saved
// state moves with Save, so an undone step after it is a change the next Save writes.
TEST_F(NumbersUndo, UndoAndRedoStepThroughAcceptDelAndImportAcrossASave)
{
    Open();
    const QByteArray file = dir.Read(ResultsFileName);
    w->ShowDraw(1);
    Click(w->btn_edit);
    Click(w->btn_accept);  // the same numbers: no step
    EXPECT_EQ(w->UndoStack()->count(), 0);

    EditDraw2();
    AddDraw();
    w->MergeDraws({Imported(1, {1, 2, 3, 4, 5, 6, 40}), Imported(5, {2, 4, 6, 8, 10, 12, 14})});
    Click(w->btn_delete);
    ASSERT_EQ(w->UndoStack()->count(), 4);
    const std::vector<int> one = ThreeDraws[0], three = ThreeDraws[2], one40{1, 2, 3, 4, 5, 6, 40},
                           five{2, 4, 6, 8, 10, 12, 14};
    const DrawRows s0 = ThreeDraws, s1{one, Sorted2, three}, s2{one, Sorted2, three, New4},
                   s3{one40, Sorted2, three, New4, five}, s4{one40, Sorted2, three, New4};
    Expect(s4, true, "the steps made");
    QWidget *grid = w->grid_numbers;

    Key(grid, Qt::Key_Z);
    Expect(s3, true, "the delete undone");
    EXPECT_EQ(w->grid_numbers->Row(), 4) << "the row selected before the delete";
    Key(grid, Qt::Key_Z);
    Expect(s2, true, "the import undone");
    Key(grid, Qt::Key_Z);
    Expect(s1, true, "the add undone");
    Key(grid, Qt::Key_Z);
    Expect(s0, false, "the edit undone: the file's list");
    Key(grid, Qt::Key_Z);
    Expect(s0, false, "nothing left to undo");
    EXPECT_EQ(dir.Read(ResultsFileName), file);
    Key(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Expect(s1, true, "Ctrl+Shift+Z");
    Key(grid, Qt::Key_Y);
    Expect(s2, true, "Ctrl+Y");
    EXPECT_EQ(w->grid_numbers->Row(), 3) << "the added draw";
    EXPECT_EQ(dir.Read(ResultsFileName), file);

    Click(w->btn_save);
    const QByteArray saved = FileOf(s2);
    EXPECT_EQ(dir.Read(ResultsFileName), saved);
    Expect(s2, false, "saved");
    Key(grid, Qt::Key_Z);
    Expect(s1, true, "the add undone after the save");
    EXPECT_EQ(dir.Read(ResultsFileName), saved);
    Key(grid, Qt::Key_Y);
    Expect(s2, false, "redone to the saved state");
    Key(grid, Qt::Key_Z);
    Key(grid, Qt::Key_Z);
    Expect(s0, true, "the edit undone after the save");
    Click(w->btn_save);
    EXPECT_EQ(dir.Read(ResultsFileName), file);
    Expect(s0, false, "the undone steps saved");
    Key(grid, Qt::Key_Y);
    Key(grid, Qt::Key_Y);
    Key(grid, Qt::Key_Y);
    Expect(s3, true, "redone to the import after the saves");
    Click(w->btn_save);
    EXPECT_EQ(dir.Read(ResultsFileName), FileOf(s3));
    Key(grid, Qt::Key_Y);
    Click(w->btn_save);
    EXPECT_EQ(dir.Read(ResultsFileName), FileOf(s4));
    EXPECT_EQ(boxes.Count(), 0);
}

// Ctrl+Z while a draw is entered cancels the entry, as the cross does; only the next one
// undoes a step. Redo does nothing while an entry is open.
TEST_F(NumbersUndo, CtrlZDuringAnEntryCancelsItFirst)
{
    Open();
    Click(w->btn_add);
    Mark(20);
    w->ticket1->setFocus();
    Key(w->ticket1, Qt::Key_Y);
    EXPECT_TRUE(w->Editing());
    Key(w->ticket1, Qt::Key_Z);
    EXPECT_FALSE(w->Editing());
    EXPECT_FALSE(w->Adding());
    Expect(ThreeDraws, false, "the added draw cancelled");
    EXPECT_EQ(w->grid_numbers->RowCount(), 3);

    EditDraw2();
    AddDraw();
    ASSERT_EQ(w->UndoStack()->index(), 2);
    w->ShowDraw(2);
    Click(w->btn_edit);
    Mark(4);  // taken off the ticket
    Key(w->ticket1, Qt::Key_Z);
    EXPECT_FALSE(w->Editing());
    Expect({ThreeDraws[0], Sorted2, ThreeDraws[2], New4}, true, "the edit cancelled, the steps kept");
    EXPECT_EQ(w->UndoStack()->index(), 2);

    Click(w->btn_add);
    Key(w->ticket1, Qt::Key_Z);
    Expect({ThreeDraws[0], Sorted2, ThreeDraws[2], New4}, true, "the add cancelled");
    Key(w->grid_numbers, Qt::Key_Z);
    Expect({ThreeDraws[0], Sorted2, ThreeDraws[2]}, true, "then a step undone");
}

// While the list differs from the file, LOTNUM.INI.recovery holds the draw count and the draws
// typed, changed or imported, with the steps since the save; never the zeros a merge leaves in
// between. It goes at Save, at Discard and when undo comes back to the file's list. A record
// that cannot be written says so once and the work stays.
TEST_F(NumbersUndo, TheRecoveryRecordFollowsTheUnsavedSteps)
{
    Open();
    const auto record = [&](const QStringList &lines, int changes, const char *step) {
        SCOPED_TRACE(step);
        const auto r = ReadRecovery(Data());
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->Lines, lines);
        EXPECT_EQ(r->Changes, changes);
        EXPECT_TRUE(BaseMatches(*r, Data()));
    };
    const auto none = [&](const char *step) { EXPECT_FALSE(QFileInfo::exists(RecoveryName(Data()))) << step; };
    const QString two = "2=4 9 15 22 30 41 2", four = "4=3 8 21 30 33 41 27", six = "6=2 4 6 8 10 12 14";
    Click(w->btn_add);
    none("an open entry is no step");
    Click(w->btn_noaccept);
    AddDraw();
    record({"count=4", four}, 1, "accept");
    EditDraw2();
    record({"count=4", two, four}, 2, "edit");
    w->ShowDraw(4);
    Click(w->btn_delete);
    record({"count=3", two}, 3, "delete");
    w->MergeDraws({Imported(6, {2, 4, 6, 8, 10, 12, 14})});
    record({"count=6", two, six}, 4, "import past the end");
    Key(w->grid_numbers, Qt::Key_Z);
    record({"count=3", two}, 3, "undo");
    Key(w->grid_numbers, Qt::Key_Z);
    Key(w->grid_numbers, Qt::Key_Z);
    record({"count=4", four}, 1, "undo twice more");
    Key(w->grid_numbers, Qt::Key_Z);
    none("undone to the file's list");
    Key(w->grid_numbers, Qt::Key_Y);
    record({"count=4", four}, 1, "redo");
    Click(w->btn_save);
    none("saved");
    Key(w->grid_numbers, Qt::Key_Z);
    record({"count=3"}, 1, "the add undone after the save: draw 4 deleted");
    const QByteArray saved = dir.Read(ResultsFileName);

    // Discard drops the work: the list is the file's again, and the record goes.
    w->DiscardUnsavedWork();
    none("discarded");
    EXPECT_EQ(w->DrawCount(), 4);
    EXPECT_FALSE(w->HasUnsavedWork());
    EXPECT_EQ(dir.Read(ResultsFileName), saved);

    if (!MakeUnwritable(dir.Path()))
        GTEST_SKIP() << "cannot make a directory unwritable here";
    boxes.Clear();
    Click(w->btn_delete);
    Key(w->grid_numbers, Qt::Key_Z);
    Key(w->grid_numbers, Qt::Key_Y);
    MakeWritable(dir.Path());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.LastText().startsWith("Unable to write to " + RecoveryName(Data()))) << boxes.LastText().toStdString();
    EXPECT_TRUE(boxes.LastText().endsWith("The unsaved draws are kept in the list until you save them."));
    EXPECT_EQ(w->DrawCount(), 3);
    EXPECT_TRUE(w->HasUnsavedWork());
}

} // namespace

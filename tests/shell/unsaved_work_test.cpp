// Ending the program with work not yet saved: Exit, the window manager's close, the
// session's end and the jackpot dialogue's ending all ask first.
#include "shell/ShellFixture.h"
#include "views/Guesses.h"
#include "views/UnsavedWork.h"

#include "base/Convert.h"
#include "controls/Rptgrid.h"
#include "controls/Ticket.h"
#include "data/csv_import.h"
#include "data/guesses.h"
#include "data/recovery.h"
#include "platform/Buttons.h"
#include "platform/StdCtrls.h"
#include "platform/StringGrid.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QUndoStack>
#include <csignal>
#include <cstdio>

namespace {

const QByteArray OneGuess = "[guessed numbers]\r\n1=19/11/1994:2:1:2:3:4:5:6:\r\n";

class UnsavedWorkTest : public ShellTest {
protected:
    void OpenGuesses(const QByteArray &guesses = OneGuess)
    {
        dir.Write(ResultsFileName, FileOf(SampleDraws(5)));
        dir.Write(GuessesFileName, guesses);
        ShowMain();
        frm_mdi->mnu_guesses->trigger();
        ASSERT_NE(frm_guesses, nullptr);
        QCoreApplication::processEvents();
    }
    // A new guess entered on the ticket; accepted or still open.
    void EnterGuess(bool accept)
    {
        Tfrm_guesses *w = frm_guesses;
        Click(w->btn_add);
        for (int n : {7, 14, 21, 28, 35, 42})
            Mark(w->ticket_guesses, n);
        w->txt_date->SetText(QStringLiteral("15/03/97"));
        if (accept)
            Click(w->btn_accept);
    }
    QString SavePrompt() const { return QStringLiteral("Save the changes to GUESSES.INI?"); }
};

// Exit with a guess accepted or still being entered, for each answer: Save writes the
// guess and ends, Discard ends with the file as it was, Cancel keeps the program and the
// work. The window manager's close button asks the same.
TEST_F(UnsavedWorkTest, ExitAsksAboutUnsavedGuessesAndDoesAsAnswered)
{
    struct Case {
        const char *name;
        bool accept;
        TModalResult answer;
        bool viaClose;
    };
    const QByteArray saved = "[guessed numbers]\r\n1=19/11/1994:2:1:2:3:4:5:6:\r\n2=15/03/97:1:7:14:21:28:35:42:\r\n";
    for (const Case c : {Case{"accepted, Save", true, mrSave, false}, Case{"accepted, Discard", true, mrDiscard, false},
                         Case{"accepted, Cancel", true, mrCancel, false}, Case{"being entered, Save", false, mrSave, false},
                         Case{"being entered, Discard", false, mrDiscard, true},
                         Case{"being entered, Cancel", false, mrCancel, true}}) {
        SCOPED_TRACE(c.name);
        OpenGuesses();
        EnterGuess(c.accept);
        EXPECT_TRUE(frm_guesses->HasUnsavedWork());
        EXPECT_TRUE(frm_guesses->SubWindow()->isWindowModified());
        dialogs.Clear();
        dialogs.Answer(c.answer);
        if (c.viaClose)
            frm_mdi->close();
        else
            frm_mdi->mnu_file_exit->trigger();
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(dialogs.Boxes()[0].text, SavePrompt());
        EXPECT_EQ(dialogs.Boxes()[0].buttons, mbSave | mbDiscard | mbCancel);
        EXPECT_EQ(dir.Read(GuessesFileName), c.answer == mrSave ? saved : OneGuess);
        EXPECT_EQ(frm_mdi->isVisible(), c.answer == mrCancel);
        if (c.answer == mrCancel) {
            EXPECT_TRUE(frm_guesses->HasUnsavedWork());
        }
        // The run ends here unanswered, as a killed one: the next case starts without its record.
        RemoveRecovery(dir.FilePath(GuessesFileName));
        TearDown();
        SetUp();
    }
}

// Nothing unsaved: Exit asks nothing. A save that fails says so and keeps the program.
TEST_F(UnsavedWorkTest, ExitAsksNothingWithoutChangesAndAFailedSaveKeepsTheProgram)
{
    OpenGuesses();
    frm_mdi->mnu_file_exit->trigger();
    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_FALSE(frm_mdi->isVisible());
    TearDown();
    SetUp();

    OpenGuesses();
    EnterGuess(true);
    if (!MakeUnwritable(dir.Path()))
        GTEST_SKIP() << "the directory cannot be made unwritable here";
    dialogs.Answer(mrSave);
    frm_mdi->mnu_file_exit->trigger();
    MakeWritable(dir.Path());
    EXPECT_EQ(dialogs.Texts(), (QStringList{SavePrompt(), QStringLiteral("Unable to write to %1").arg(dir.FilePath(GuessesFileName))}));
    EXPECT_TRUE(frm_mdi->isVisible());
    EXPECT_EQ(dir.Read(GuessesFileName), OneGuess);
}

// The session manager's request: without leave to ask nothing is asked or written and the
// session may end; with it, as Exit.
TEST_F(UnsavedWorkTest, TheSessionsEndAsksWhereItMay)
{
    OpenGuesses();
    EnterGuess(true);
    dialogs.Clear();
    EXPECT_TRUE(AnswerEndOfSession(false));
    EXPECT_EQ(dialogs.Count(), 0);
    dialogs.Answer(mrCancel);
    EXPECT_FALSE(AnswerEndOfSession(true));
    EXPECT_EQ(dialogs.Texts(), QStringList{SavePrompt()});
    dialogs.Answer(mrDiscard);
    EXPECT_TRUE(AnswerEndOfSession(true));
    EXPECT_EQ(dir.Read(GuessesFileName), OneGuess);
}

// Ctrl+S saves the active window's file; the File menu's Save is greyed without changes.
TEST_F(UnsavedWorkTest, CtrlSSavesTheActiveWindowAndTheCaptionShowsTheChange)
{
    OpenGuesses();
    QMdiSubWindow *sub = frm_guesses->SubWindow();
    EXPECT_FALSE(sub->isWindowModified());
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Guesses"));
    emit frm_mdi->File1->aboutToShow();
    EXPECT_FALSE(frm_mdi->mnu_file_save->isEnabled());
    emit frm_mdi->File1->aboutToHide();

    EnterGuess(true);
    EXPECT_TRUE(sub->isWindowModified());
    emit frm_mdi->File1->aboutToShow();
    EXPECT_TRUE(frm_mdi->mnu_file_save->isEnabled());
    emit frm_mdi->File1->aboutToHide();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frm_mdi.data(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dir.Read(GuessesFileName).endsWith("2=15/03/97:1:7:14:21:28:35:42:\r\n"));
    EXPECT_FALSE(frm_guesses->Modified);
    EXPECT_FALSE(sub->isWindowModified());
    EXPECT_EQ(dialogs.Count(), 0);
}

// The jackpot dialogue's last answer ends the program as Exit does: Cancel keeps it and
// ends the check there, without its summary; Save or Discard end it with exit code 0.
TEST_F(UnsavedWorkTest, TheJackpotsEndingAsksAboutUnsavedWork)
{
    const QByteArray jackpot = "[guessed numbers]\r\n1=19/11/1994:1:1:2:3:4:5:6:\r\n2=19/11/1994:1:1:2:3:4:5:6:\r\n";
    const DrawRows draws{{1, 2, 3, 4, 5, 6, 7}};
    const auto open = [&] {
        dir.Write(ResultsFileName, FileOf(draws));
        dir.Write(GuessesFileName, jackpot);
        ShowMain();
        frm_mdi->mnu_guesses->trigger();
        EnterGuess(true);  // unsaved
        dialogs.Clear();
        for (TModalResult a : {mrYes, mrOk, mrYes, mrYes, mrYes})
            dialogs.Answer(a);
    };
    open();
    dialogs.Answer(mrCancel);
    Click(frm_guesses->btn_check);
    ASSERT_GE(dialogs.Count(), 2);
    EXPECT_EQ(dialogs.LastText(), SavePrompt());
    EXPECT_TRUE(frm_mdi->isVisible());
    EXPECT_EQ(frm_guesses->grid_guesses->Cells(9, 0), QString()) << "the check ended before marking the row";
    EXPECT_TRUE(frm_guesses->HasUnsavedWork());

    // Each ending runs in a child process; the file shows what it did (Discard first).
    for (const TModalResult answer : {mrDiscard, mrSave}) {
        SCOPED_TRACE(answer);
        const auto end = [&] {
            for (TModalResult a : {mrYes, mrOk, mrYes, mrYes, mrYes, answer})
                dialogs.Answer(a);
            frm_guesses->btn_check->Click();
            std::fputs("still running\n", stderr);
        };
        GTEST_FLAG_SET(death_test_style, "fast");
        EXPECT_EXIT(end(), ::testing::ExitedWithCode(0), "");
        if (answer == mrDiscard)
            EXPECT_EQ(dir.Read(GuessesFileName), jackpot);
        else
            EXPECT_EQ(dir.Read(GuessesFileName), "[guessed numbers]\r\n1=19/11/1994:1:1:2:3:4:5:6:\r\n2=15/03/97:1:7:14:21:28:35:42:\r\n"
                                                 "3=19/11/1994:1:1:2:3:4:5:6:\r\n");
    }
}

// A run killed after an Accept or a Delete: the next start offers the record (Yes and No,
// saying how many changes); Yes opens the window with the guesses listed, unsaved, and one
// Ctrl+Z back to the file's list; No removes the record and the list is the file's.
TEST_F(UnsavedWorkTest, AKilledRunsGuessesAreOfferedAtTheNextStart)
{
    const QByteArray two = "[guessed numbers]\r\n1=19/11/1994:2:1:2:3:4:5:6: cafe\r\n2=26/11/1994:1:7:8:9:10:11:12:\r\n";
    const QString a = "19/11/1994:2:1:2:3:4:5:6:", b = "26/11/1994:1:7:8:9:10:11:12:", c = "15/03/97:1:7:14:21:28:35:42:";
    struct Case {
        const char *name;
        bool accept;  // else a delete of the first guess
        TModalResult answer;
    };
    for (const Case k : {Case{"accept, restore", true, mrYes}, Case{"accept, discard", true, mrNo},
                         Case{"delete, restore", false, mrYes}, Case{"delete, discard", false, mrNo}}) {
        SCOPED_TRACE(k.name);
        OpenGuesses(two);
        const auto stepAndDie = [&] {
            if (k.accept) {
                EnterGuess(true);
            } else {
                dialogs.Answer(mrYes);
                Click(frm_guesses->btn_delete);
            }
            std::raise(SIGKILL);
        };
        GTEST_FLAG_SET(death_test_style, "fast");
        EXPECT_EXIT(stepAndDie(), ::testing::KilledBySignal(SIGKILL), "");
        const QStringList unsaved = k.accept ? QStringList{a, c, b} : QStringList{b};
        ASSERT_TRUE(QFileInfo::exists(RecoveryName(dir.FilePath(GuessesFileName))));

        // The next start, over the same folder.
        TearDown();
        SetUp();
        dialogs.Answer(k.answer);
        ShowMain();
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_TRUE(dialogs.Boxes()[0].text.startsWith("Restore 1 unsaved change to GUESSES.INI from "))
            << dialogs.Boxes()[0].text.toStdString();
        EXPECT_FALSE(dialogs.Boxes()[0].text.contains("has changed"));
        EXPECT_EQ(dialogs.Boxes()[0].type, mtConfirmation);
        EXPECT_EQ(dialogs.Boxes()[0].buttons, mbYes | mbNo);
        EXPECT_EQ(dir.Read(GuessesFileName), two);
        if (k.answer == mrYes) {
            ASSERT_NE(frm_guesses, nullptr);
            EXPECT_EQ(frm_guesses->RecoveryLines(), unsaved);
            EXPECT_TRUE(frm_guesses->Modified);
            EXPECT_TRUE(frm_guesses->SubWindow()->isWindowModified());
            EXPECT_EQ(ReadRecovery(dir.FilePath(GuessesFileName))->Lines, unsaved);
            QTest::keyClick(frm_guesses->grid_guesses, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(frm_guesses->RecoveryLines(), (QStringList{a, b}));
            EXPECT_FALSE(frm_guesses->Modified);
            EXPECT_FALSE(QFileInfo::exists(RecoveryName(dir.FilePath(GuessesFileName))));
            // Redone and saved: the guess the record kept as the file holds it keeps its line.
            QTest::keyClick(frm_guesses->grid_guesses, Qt::Key_Y, Qt::ControlModifier);
            Click(frm_guesses->btn_save);
            EXPECT_EQ(dir.Read(GuessesFileName),
                      k.accept ? "[guessed numbers]\r\n1=19/11/1994:2:1:2:3:4:5:6: cafe\r\n2=15/03/97:1:7:14:21:28:35:42:\r\n"
                                 "3=26/11/1994:1:7:8:9:10:11:12:\r\n"
                               : "[guessed numbers]\r\n1=26/11/1994:1:7:8:9:10:11:12:\r\n");
        } else {
            EXPECT_EQ(frm_guesses, nullptr);
            EXPECT_FALSE(QFileInfo::exists(RecoveryName(dir.FilePath(GuessesFileName))));
            frm_mdi->mnu_guesses->trigger();
            EXPECT_EQ(frm_guesses->RecoveryLines(), (QStringList{a, b}));
            EXPECT_FALSE(frm_guesses->HasUnsavedWork());
        }
        TearDown();
        SetUp();
        dialogs.Clear();
    }
}

// A record over a file changed since is offered with that said and applied only on Yes. A
// damaged one, or one whose lines are no guesses of this game, is not offered and stays.
TEST_F(UnsavedWorkTest, TheOfferSaysWhenTheFileChangedAndLeavesADamagedRecordAlone)
{
    const QString data = dir.FilePath(GuessesFileName);
    const QByteArray changed = "[guessed numbers]\r\n1=26/11/1994:1:7:8:9:10:11:12:\r\n";
    const QStringList lines{"19/11/1994:2:1:2:3:4:5:6:", "15/03/97:1:7:14:21:28:35:42:"};
    for (const TModalResult answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        dir.Write(ResultsFileName, FileOf(SampleDraws(5)));
        dir.Write(GuessesFileName, OneGuess);
        WriteRecovery(data, 4, lines);
        dir.Write(GuessesFileName, changed);
        dialogs.Answer(answer);
        ShowMain();
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_TRUE(dialogs.LastText().startsWith("Restore 4 unsaved changes to GUESSES.INI from "));
        EXPECT_TRUE(dialogs.LastText().contains("GUESSES.INI has changed since these changes were made"));
        EXPECT_EQ(dir.Read(GuessesFileName), changed);
        if (answer == mrNo) {
            EXPECT_EQ(frm_guesses, nullptr);
            EXPECT_FALSE(QFileInfo::exists(RecoveryName(data)));
        } else {
            ASSERT_NE(frm_guesses, nullptr);
            EXPECT_EQ(frm_guesses->RecoveryLines(), lines);
            EXPECT_TRUE(frm_guesses->HasUnsavedWork());
            // Now based on the file as it is, still counting the changes restored.
            const auto record = ReadRecovery(data);
            ASSERT_TRUE(record.has_value());
            EXPECT_TRUE(BaseMatches(*record, data));
            EXPECT_EQ(record->Changes, 4);
        }
        TearDown();
        SetUp();
        dialogs.Clear();
    }

    dir.Write(GuessesFileName, OneGuess);
    for (const QByteArray &damaged :
         {QByteArray("[recovery]\nbase size=5\n"),
          QByteArray("[recovery]\nbase size=-1\nbase sha256=\nwritten=2026-12-25T14:02:00\nchanges=1\n[work]\nhello\n"),
          QByteArray("[recovery]\nbase size=-1\nbase sha256=\nwritten=2026-12-25T14:02:00\nchanges=1\n[work]\n"
                     "19/11/1994:2:1:2:3:4:5:\n")}) {
        SCOPED_TRACE(damaged.toStdString());
        dir.Write(RecoveryName(GuessesFileName), damaged);
        ShowMain();
        EXPECT_EQ(dialogs.Count(), 0);
        EXPECT_EQ(frm_guesses, nullptr);
        frm_mdi->mnu_guesses->trigger();
        EXPECT_EQ(dir.Read(RecoveryName(GuessesFileName)), damaged);
        TearDown();
        SetUp();
    }
}

// The Drawn Numbers window's unsaved draws, at the end and after a killed run.
class UnsavedDrawsTest : public ShellTest {
protected:
    // The main window started over the three draws; the Drawn Numbers window opens with it.
    void Start(const DrawRows &draws = Three)
    {
        dir.Write(ResultsFileName, FileOf(draws));
        ShowMain();
        ASSERT_NE(frm_numbers, nullptr);
    }
    // Each kind of change the window makes.
    enum Kind { Added, Edited, Deleted, Imported, BeingEntered };
    void Change(Kind kind)
    {
        Tfrm_numbers *w = frm_numbers;
        switch (kind) {
        case Added:
        case BeingEntered:
            Click(w->btn_add);
            for (int n : {3, 8, 21, 30, 33, 41})
                Mark(w->ticket1, n);
            Mark(w->ticket1, 27, true);
            if (kind == Added)
                Click(w->btn_accept);
            break;
        case Edited:
            w->ShowDraw(2);
            Click(w->btn_edit);
            Click(w->btn_accept);  // sorted: other numbers
            break;
        case Deleted:
            w->ShowDraw(3);
            Click(w->btn_delete);
            break;
        case Imported: {
            TImportedDraw d;
            d.Draw = 4;
            d.Numbers = {2, 4, 6, 8, 10, 12, 14};
            w->MergeDraws({d});
            break;
        }
        }
    }
    // The draws after each kind of change.
    static DrawRows After(Kind kind)
    {
        DrawRows draws = Three;
        switch (kind) {
        case Added:
        case BeingEntered:
            draws.push_back({3, 8, 21, 30, 33, 41, 27});
            break;
        case Edited:
            draws[1] = {4, 9, 15, 22, 30, 41, 2};
            break;
        case Deleted:
            draws.pop_back();
            break;
        case Imported:
            draws.push_back({2, 4, 6, 8, 10, 12, 14});
            break;
        }
        return draws;
    }
    static DrawRows ListDraws()
    {
        DrawRows out;
        for (int r = 0; r < frm_numbers->DrawCount(); ++r) {
            std::vector<int> row;
            for (int c = 2; c < 9; ++c)
                row.push_back(frm_numbers->grid_numbers->Cells(c, r).toInt());
            out.push_back(row);
        }
        return out;
    }
    QString Data() const { return dir.FilePath(ResultsFileName); }
    // The run ends here unanswered, as a killed one: the next starts without its record.
    void NextRun()
    {
        RemoveRecovery(Data());
        TearDown();
        SetUp();
        dialogs.Clear();
    }

    static inline const DrawRows Three{{1, 2, 3, 4, 5, 6, 7}, {30, 4, 22, 9, 41, 15, 2}, {8, 9, 10, 11, 12, 13, 14}};
};

// Exit with each kind of unsaved draw, for each answer: Save writes the list (an open entry
// accepted first) and ends, Discard ends with the file as it was and no record, Cancel keeps
// the program and the work. The window manager's close button asks the same.
TEST_F(UnsavedDrawsTest, ExitAsksAboutUnsavedDrawsAndDoesAsAnswered)
{
    for (const Kind kind : {Added, Edited, Deleted, Imported, BeingEntered}) {
        for (const TModalResult answer : {mrSave, mrDiscard, mrCancel}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", answer " << answer);
            Start();
            const QByteArray file = dir.Read(ResultsFileName);
            Change(kind);
            EXPECT_TRUE(frm_numbers->HasUnsavedWork());
            EXPECT_TRUE(frm_numbers->SubWindow()->isWindowModified());
            dialogs.Clear();
            dialogs.Answer(answer);
            if (kind == Deleted)
                frm_mdi->close();
            else
                frm_mdi->mnu_file_exit->trigger();
            ASSERT_EQ(dialogs.Count(), 1);
            EXPECT_EQ(dialogs.Boxes()[0].text, QStringLiteral("Save the changes to LOTNUM.INI?"));
            EXPECT_EQ(dialogs.Boxes()[0].buttons, mbSave | mbDiscard | mbCancel);
            EXPECT_EQ(dir.Read(ResultsFileName), answer == mrSave ? FileOf(After(kind)) : file);
            EXPECT_EQ(frm_mdi->isVisible(), answer == mrCancel);
            if (answer == mrCancel) {
                EXPECT_TRUE(frm_numbers->HasUnsavedWork());
                EXPECT_EQ(frm_numbers->Editing(), kind == BeingEntered);
            } else {
                EXPECT_FALSE(QFileInfo::exists(RecoveryName(Data())));
            }
            NextRun();
        }
    }
}

// A run killed after an Accept, a Del or an import: the next start offers the record first
// (Yes and No, how many changes); Yes shows the draws in the list, unsaved, and Save writes
// them; No removes the record and the list is the file's.
TEST_F(UnsavedDrawsTest, AKilledRunsDrawsAreOfferedAtTheNextStart)
{
    for (const Kind kind : {Added, Deleted, Imported}) {
        for (const TModalResult answer : {mrYes, mrNo}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", answer " << answer);
            Start();
            const QByteArray file = dir.Read(ResultsFileName);
            const auto stepAndDie = [&] {
                Change(kind);
                std::raise(SIGKILL);
            };
            GTEST_FLAG_SET(death_test_style, "fast");
            EXPECT_EXIT(stepAndDie(), ::testing::KilledBySignal(SIGKILL), "");
            ASSERT_TRUE(QFileInfo::exists(RecoveryName(Data())));

            // The next start, over the same folder.
            TearDown();
            SetUp();
            dialogs.Answer(answer);
            ShowMain();
            ASSERT_EQ(dialogs.Count(), 1);
            EXPECT_TRUE(dialogs.Boxes()[0].text.startsWith("Restore 1 unsaved change to LOTNUM.INI from "))
                << dialogs.Boxes()[0].text.toStdString();
            EXPECT_FALSE(dialogs.Boxes()[0].text.contains("has changed"));
            EXPECT_EQ(dialogs.Boxes()[0].buttons, mbYes | mbNo);
            EXPECT_EQ(dir.Read(ResultsFileName), file);
            ASSERT_NE(frm_numbers, nullptr);
            if (answer == mrYes) {
                EXPECT_EQ(ListDraws(), After(kind));
                EXPECT_TRUE(frm_numbers->HasUnsavedWork());
                EXPECT_TRUE(frm_numbers->SubWindow()->isWindowModified());
                EXPECT_TRUE(QFileInfo::exists(RecoveryName(Data())));
                // One Ctrl+Z takes the restored draws back out; Ctrl+Y puts them back.
                QTest::keyClick(frm_numbers->grid_numbers, Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(ListDraws(), Three);
                EXPECT_FALSE(frm_numbers->HasUnsavedWork());
                EXPECT_FALSE(QFileInfo::exists(RecoveryName(Data())));
                QTest::keyClick(frm_numbers->grid_numbers, Qt::Key_Y, Qt::ControlModifier);
                Click(frm_numbers->btn_save);
                EXPECT_EQ(dir.Read(ResultsFileName), FileOf(After(kind)));
                EXPECT_FALSE(frm_numbers->HasUnsavedWork());
            } else {
                EXPECT_FALSE(QFileInfo::exists(RecoveryName(Data())));
                EXPECT_EQ(ListDraws(), Three);
                EXPECT_FALSE(frm_numbers->HasUnsavedWork());
            }
            NextRun();
        }
    }
}

// A record over a file changed since is offered with that said and applied only on Yes, over
// the file as it is; the results' record is offered before the guesses'. A damaged record, or
// one whose lines are no draws of this game, is not offered and stays as it was.
TEST_F(UnsavedDrawsTest, TheOfferSaysWhenTheFileChangedAndLeavesADamagedRecordAlone)
{
    const QByteArray changed = FileOf({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}});
    const QStringList lines{"count=3", "3=5 10 15 20 25 30 35"};
    for (const TModalResult answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        dir.Write(ResultsFileName, FileOf(Three));
        WriteRecovery(Data(), 3, lines);
        dir.Write(ResultsFileName, changed);
        dir.Write(GuessesFileName, OneGuess);
        WriteRecovery(dir.FilePath(GuessesFileName), 1, {"15/03/97:1:7:14:21:28:35:42:"});
        dialogs.Answer(answer);
        dialogs.Answer(mrNo);
        ShowMain();
        ASSERT_EQ(dialogs.Count(), 2);
        EXPECT_TRUE(dialogs.Boxes()[0].text.startsWith("Restore 3 unsaved changes to LOTNUM.INI from "));
        EXPECT_TRUE(dialogs.Boxes()[0].text.contains("LOTNUM.INI has changed since these changes were made"));
        EXPECT_TRUE(dialogs.Boxes()[1].text.startsWith("Restore 1 unsaved change to GUESSES.INI from "));
        EXPECT_EQ(dir.Read(ResultsFileName), changed);
        if (answer == mrNo) {
            EXPECT_FALSE(QFileInfo::exists(RecoveryName(Data())));
            EXPECT_EQ(ListDraws(), (DrawRows{{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}}));
            EXPECT_FALSE(frm_numbers->HasUnsavedWork());
        } else {
            EXPECT_EQ(ListDraws(), (DrawRows{{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, {5, 10, 15, 20, 25, 30, 35}}));
            EXPECT_TRUE(frm_numbers->HasUnsavedWork());
            // Now based on the file as it is, still counting the changes restored.
            const auto record = ReadRecovery(Data());
            ASSERT_TRUE(record.has_value());
            EXPECT_TRUE(BaseMatches(*record, Data()));
            EXPECT_EQ(record->Changes, 3);
            EXPECT_EQ(record->Lines, lines);
        }
        NextRun();
    }

    dir.Write(ResultsFileName, FileOf(Three));
    QFile::remove(dir.FilePath(GuessesFileName));
    const QByteArray head = "[recovery]\nbase size=-1\nbase sha256=\nwritten=2026-12-25T14:02:00\nchanges=1\n[work]\n";
    for (const QByteArray &damaged :
         {QByteArray("[recovery]\nbase size=5\n"), head + "hello\n", head + "3=5 10 15 20 25 30 35\n",
          head + "count=9249\n", head + "count=4\n9249=5 10 15 20 25 30 35\n", head + "count=4\n4=5 10 15 20 25 30 50\n",
          head + "count=4\n4=5 10 15 20 25 30\n", head + "count=4\n19/11/1994:2:1:2:3:4:5:6:\n"}) {
        SCOPED_TRACE(damaged.toStdString());
        dir.Write(RecoveryName(ResultsFileName), damaged);
        ShowMain();
        EXPECT_EQ(dialogs.Count(), 0);
        EXPECT_EQ(ListDraws(), Three);
        EXPECT_FALSE(frm_numbers->HasUnsavedWork());
        EXPECT_EQ(dir.Read(RecoveryName(ResultsFileName)), damaged);
        TearDown();
        SetUp();
    }
}

} // namespace

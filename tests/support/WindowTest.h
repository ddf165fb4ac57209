#pragma once

#include "support/Draws.h"
#include "support/RecordingDialogs.h"
#include "support/TestSupport.h"

#include "platform/Form.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

class TBitBtn;
class TLotteryTicket;
class TStringGrid;

// Actions shared by the window tests.

// A left click on a button, which must be visible and enabled.
void Click(TBitBtn *button);
// A left click on a cell of a grid, as the user makes it.
void ClickCell(TStringGrid *grid, int col, int row);
// A click on a number of the ticket; with shift, a Shift+click (the bonus ball).
void Mark(TLotteryTicket *ticket, int number, bool shift = false);

// Creates a window as the main window does (its FormCreate run), shows it at the given
// size and gives it its first activation.
template <class T>
T *OpenForm(int width, int height)
{
    T *form = TForm::Create<T>();
    form->show();
    form->resize(width, height);
    QApplication::processEvents();
    form->DoActivate();
    QApplication::processEvents();
    return form;
}

// Base of a window's tests: a temporary executable directory, every box recorded, and
// exceptions of handlers shown in boxes as the program shows them.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    // Writes LOTNUM.INI beside the executable and loads it into DrawResults.
    void LoadFile(const QByteArray &file);

    TempExeDir dir;
    RecordingDialogs boxes;
};

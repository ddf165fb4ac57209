#include "support/WindowTest.h"

#include "controls/Ticket.h"
#include "data/results_file.h"
#include "platform/Application.h"
#include "platform/Buttons.h"
#include "base/Handler.h"
#include "platform/StringGrid.h"

#include <QTest>

void Click(TBitBtn *button)
{
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

void ClickCell(TStringGrid *grid, int col, int row)
{
    const TRect r = grid->CellRect(col, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.Left + 3, r.Top + 3));
}

void Mark(TLotteryTicket *ticket, int number, bool shift)
{
    const TRect r = ticket->CellRect(number);
    QTest::mouseClick(ticket, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier,
                      QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

WindowTest::WindowTest()
{
    SetExceptionReporter([](const QString &m) { Application.ShowException(m); });
}

WindowTest::~WindowTest()
{
    FreeResults();
}

void WindowTest::LoadFile(const QByteArray &file)
{
    dir.Write(ResultsFileName, file);
    LoadResults();
}

#include "support/WindowTest.h"

#include "controls/Ticket.h"
#include "data/results_file.h"
#include "platform/Application.h"
#include "platform/Buttons.h"
#include "platform/Handler.h"
#include "platform/StringGrid.h"

#include <QTest>

QByteArray FileOf(const DrawRows &draws, int from, int howMany)
{
    QByteArray out("[Number Information]\r\nfrom=" + QByteArray::number(from) + "\r\nhow many=" + QByteArray::number(howMany) +
                   "\r\n[user numbers]\r\n");
    for (size_t i = 0; i < draws.size(); ++i) {
        out += QByteArray::number(static_cast<int>(i) + 1) + '=';
        for (int v : draws[i])
            out += QByteArray::number(v) + ' ';
        out += "\r\n";
    }
    return out;
}

DrawRows SampleDraws(int n)
{
    DrawRows draws;
    for (int d = 1; d <= n; ++d) {
        std::vector<int> row;
        for (int j = 0; j < 6; ++j)
            row.push_back((d * 7 + j * 8) % 49 + 1);
        row.push_back((d * 3) % 49 + 1);
        draws.push_back(row);
    }
    return draws;
}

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

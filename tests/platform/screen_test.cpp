#include "platform/Buttons.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
void ExpectIdle(const TBitBtn *button)
{
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(Screen.Cursor(), crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
} // namespace

TEST(Busy, HoldsTheButtonAndTheHourglassUntilItsScopeEndsAlsoByAnException)
{
    QWidget window;
    auto *button = new TBitBtn(&window);
    EXPECT_THROW(
        {
            const TBusy busy(button);
            EXPECT_FALSE(button->isEnabled());
            EXPECT_EQ(Screen.Cursor(), crHourGlass);
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            throw std::runtime_error("failed");
        },
        std::runtime_error);
    ExpectIdle(button);
}

TEST(Busy, EndGivesTheStateBackAtOnceAndTheScopeEndLeavesWhatCameAfter)
{
    QWidget window;
    auto *button = new TBitBtn(&window);
    {
        TBusy busy(button);
        busy.End();
        ExpectIdle(button);
        // Whatever runs after End keeps its own state past the end of the scope.
        button->SetEnabled(false);
    }
    EXPECT_FALSE(button->isEnabled());
    button->SetEnabled(true);
    ExpectIdle(button);
}

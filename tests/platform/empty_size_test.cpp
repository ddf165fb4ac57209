#include "platform/GraphicControl.h"
#include "platform/Header.h"
#include "platform/StringGrid.h"
#include "support/WarningTrap.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
// Paints a red box over the whole control, counting its paints.
class TBox : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    int paints = 0;

protected:
    void Paint() override
    {
        ++paints;
        Canvas().Pen().SetColor(clRed);
        Canvas().Brush().SetColor(clRed);
        Canvas().Rectangle(0, 0, Width(), Height());
    }
};
} // namespace

// Components squeezed to no width or no height keep an empty picture and paint nothing,
// without a word from the painter; grown again, they paint as before.
TEST(EmptySize, ComponentsOfNoSizePaintNothingAndNoWarnings)
{
    QWidget parent;
    parent.resize(200, 100);
    parent.show();
    auto *box = new TBox(&parent);
    auto *grid = new TStringGrid(&parent);
    auto *header = new THeader(&parent);
    header->SetSections({QStringLiteral("No"), QStringLiteral("Date")}, {38, 90});
    QApplication::processEvents();
    WarningTrap trap;
    for (const QSize size : {QSize(0, 0), QSize(0, 30), QSize(30, 0), QSize(1, 1)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        box->SetBounds(0, 0, size.width(), size.height());
        box->PaintNow();
        if (size.isEmpty()) {
            EXPECT_TRUE(box->Picture().isNull());
        }
        grid->setGeometry(0, 0, size.width(), size.height());
        (void)grid->RenderCells();
        header->setGeometry(0, 0, size.width(), size.height());
        header->SetSectionWidth(1, -5);
        (void)parent.grab();
        QApplication::processEvents();
    }
    box->paints = 0;
    box->SetBounds(0, 0, 20, 10);
    box->PaintNow();
    EXPECT_EQ(box->paints, 1);
    ASSERT_EQ(box->Picture().size(), QSize(20, 10));
    EXPECT_EQ(box->Picture().pixelColor(19, 9), QColor(Qt::red));
    EXPECT_TRUE(WarningTrap::Caught().isEmpty()) << WarningTrap::Text();
}

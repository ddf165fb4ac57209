#include "platform/GraphicControl.h"

#include <QImage>
#include <QtGlobal>
#include <gtest/gtest.h>

// These tests also run at QT_SCALE_FACTOR=2 (see tests/CMakeLists.txt).

namespace {

qreal ExpectedRatio()
{
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
}

// A black frame round a white box.
class TFramed : public TGraphicControl {
protected:
    void Paint() override
    {
        Canvas().Pen().SetColor(clBlack);
        Canvas().Brush().SetColor(clWhite);
        Canvas().Rectangle(0, 0, Width(), Height());
    }
};

} // namespace

TEST(DeviceRatio, PictureHasTheScreensResolutionAndLogicalGeometry)
{
    const qreal ratio = ExpectedRatio();
    TFramed control;
    control.SetBounds(0, 0, 40, 30);
    control.show();
    control.PaintNow();
    ASSERT_EQ(control.devicePixelRatioF(), ratio);
    const QImage &picture = control.Picture();
    EXPECT_EQ(picture.size(), QSize(40 * ratio, 30 * ratio));
    EXPECT_EQ(picture.devicePixelRatio(), ratio);
    EXPECT_EQ(control.width(), 40);
    // A one-pixel line is one logical pixel: ratio device pixels wide.
    const int r = static_cast<int>(ratio);
    for (int x = 0; x < 40 * r; ++x) {
        const bool frame = x < r || x >= 39 * r;
        ASSERT_EQ(picture.pixel(x, 15 * r), frame ? 0xFF000000u : 0xFFFFFFFFu) << "device column " << x;
    }
    EXPECT_EQ(control.Canvas().Pixels(39, 15), clBlack);
    EXPECT_EQ(control.Canvas().Pixels(38, 15), clWhite);
    // What the widget shows is the picture, device pixel for device pixel.
    const QImage shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), picture.size());
    EXPECT_EQ(shown, picture.convertToFormat(QImage::Format_RGB32));
}

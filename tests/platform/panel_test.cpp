#include "platform/Buttons.h"
#include "platform/Panel.h"
#include "platform/StdCtrls.h"
#include "support/RecordingDialogs.h"

#include <QCoreApplication>
#include <QImage>
#include <new>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(Panel, AlignedChildrenTakeTheEdgesInOrderAndTheClientFillsTheRest)
{
    TPanel parent;
    parent.SetBevelOuter(bvNone);
    parent.resize(200, 100);
    auto add = [&](TAlign align, int w, int h) {
        auto *p = new TPanel(&parent);
        p->resize(w, h);
        p->SetAlign(align);
        return p;
    };
    TPanel *client = add(alClient, 1, 1);
    TPanel *top = add(alTop, 5, 20);
    TPanel *bottom = add(alBottom, 5, 10);
    TPanel *left = add(alLeft, 30, 5);
    TPanel *right = add(alRight, 40, 5);
    TPanel *free = add(alNone, 5, 5);
    free->move(7, 8);

    struct Case {
        QSize size;
        QRect top, bottom, left, right, client;
    };
    const Case cases[] = {
        {{200, 100}, {0, 0, 200, 20}, {0, 90, 200, 10}, {0, 20, 30, 70}, {160, 20, 40, 70}, {30, 20, 130, 70}},
        {{300, 50}, {0, 0, 300, 20}, {0, 40, 300, 10}, {0, 20, 30, 20}, {260, 20, 40, 20}, {30, 20, 230, 20}},
    };
    for (const Case &c : cases) {
        parent.resize(c.size);
        parent.show();
        EXPECT_EQ(top->geometry(), c.top);
        EXPECT_EQ(bottom->geometry(), c.bottom);
        EXPECT_EQ(left->geometry(), c.left);
        EXPECT_EQ(right->geometry(), c.right);
        EXPECT_EQ(client->geometry(), c.client);
        EXPECT_EQ(free->geometry(), QRect(7, 8, 5, 5));
    }
    // A hidden aligned panel gives its edge to the others.
    top->hide();
    EXPECT_EQ(client->geometry(), QRect(30, 0, 230, 40));
}

// A widget's alignment goes with it: a new widget made where a deleted aligned one stood
// in memory is not aligned (and not laid out), and a widget's alignment can be changed back.
TEST(Panel, AnAlignmentGoesWithItsWidget)
{
    TPanel parent;
    parent.resize(100, 50);
    alignas(QWidget) unsigned char place[sizeof(QWidget)];
    auto *gone = new (place) QWidget(&parent);
    SetWidgetAlign(gone, alClient);
    EXPECT_EQ(gone->geometry(), parent.ClientRect());
    gone->~QWidget();
    auto *fresh = new (place) QWidget(&parent);
    fresh->setGeometry(3, 4, 5, 6);
    EXPECT_EQ(WidgetAlign(fresh), alNone);
    AlignChildren(&parent);
    EXPECT_EQ(fresh->geometry(), QRect(3, 4, 5, 6));
    SetWidgetAlign(fresh, alTop);
    SetWidgetAlign(fresh, alNone);
    parent.resize(120, 50);
    EXPECT_EQ(WidgetAlign(fresh), alNone);
    EXPECT_EQ(fresh->width(), parent.ClientRect().width() - 20);  // left where the top alignment put it
    fresh->~QWidget();
}

namespace {
// An edge child that keeps its height at a tenth of its width, as a wrapping caption does.
class TTenthHigh : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (height() != width() / 10)
            resize(width(), width() / 10);
    }
};

// Counts the layout requests a widget is sent.
class TLayoutRequests : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::LayoutRequest;
        return false;
    }
};
} // namespace

// The order is the parent's children's, not the order the alignments were set in; a child
// that changes its own size while it is placed is followed at once; a child moved to
// another parent leaves its alignment behind.
TEST(AlignLayout, PlacesInTheChildrensOrderAndFollowsAChildThatChangesItself)
{
    QWidget parent;
    parent.resize(200, 100);
    auto *first = new QWidget(&parent);
    auto *second = new QWidget(&parent);
    auto *caption = new TTenthHigh(&parent);
    auto *client = new QWidget(&parent);
    first->resize(10, 10);
    second->resize(10, 15);
    caption->resize(10, 1);
    SetWidgetAlign(client, alClient);
    SetWidgetAlign(caption, alTop);
    SetWidgetAlign(second, alTop);
    SetWidgetAlign(first, alTop);
    parent.show();
    EXPECT_EQ(first->geometry(), QRect(0, 0, 200, 10));
    EXPECT_EQ(second->geometry(), QRect(0, 10, 200, 15));
    EXPECT_EQ(caption->geometry(), QRect(0, 25, 200, 20));
    EXPECT_EQ(client->geometry(), QRect(0, 45, 200, 55));
    parent.resize(100, 100);
    EXPECT_EQ(caption->geometry(), QRect(0, 25, 100, 10));
    EXPECT_EQ(client->geometry(), QRect(0, 35, 100, 65));

    QWidget other;
    second->setParent(&other);
    EXPECT_EQ(WidgetAlign(second), alNone);
    AlignChildren(&parent);
    EXPECT_EQ(client->geometry(), QRect(0, 20, 100, 80));
    other.resize(50, 50);
    EXPECT_EQ(second->geometry(), QRect(0, 10, 100, 15)) << "not placed by its old parent's layout";
}

// The layout is Qt's, but its timing and the parent's size hints are those of the old
// platform's: no deferred layout request, the hints of a widget with no layout, and a window
// left free to shrink.
TEST(AlignLayout, LeavesTheParentsHintsAndLaysOutAtOnceOnly)
{
    QWidget plain;
    QWidget parent;
    TLayoutRequests requests;
    parent.installEventFilter(&requests);
    parent.resize(200, 100);
    auto *client = new TPanel(&parent);
    client->SetAlign(alClient);
    parent.show();
    QCoreApplication::processEvents();
    EXPECT_NE(TAlignLayout::Of(&parent), nullptr);
    EXPECT_EQ(parent.sizeHint(), plain.sizeHint());
    EXPECT_EQ(parent.minimumSizeHint(), plain.minimumSizeHint());
    EXPECT_EQ(parent.minimumSize(), QSize(0, 0));
    client->hide();
    client->show();
    parent.resize(150, 80);
    QCoreApplication::processEvents();
    EXPECT_EQ(requests.count, 0);
    EXPECT_EQ(client->geometry(), QRect(0, 0, 150, 80));
}

TEST(Panel, BorderAndBevelsKeepChildrenInsideAndPaintLikeTheOldPanels)
{
    TPanel p;
    p.resize(60, 40);
    p.SetBorderWidth(4);
    p.SetBevelInner(bvLowered);
    auto *child = new TPanel(&p);
    child->SetAlign(alClient);
    p.show();
    EXPECT_EQ(child->geometry(), QRect(6, 6, 48, 28)); // 1 outer bevel + 4 border + 1 inner bevel

    QImage img(p.size(), QImage::Format_RGB32);
    child->hide();
    p.render(&img);
    const QRgb light = ToQColor(clBtnHighlight).rgb(), dark = ToQColor(clBtnShadow).rgb(),
               face = ToQColor(clBtnFace).rgb();
    EXPECT_EQ(img.pixel(0, 0), light);
    EXPECT_EQ(img.pixel(59, 39), dark);
    EXPECT_EQ(img.pixel(3, 3), face);
    EXPECT_EQ(img.pixel(5, 5), dark) << "inner bevel lowered: dark at its top left";
    EXPECT_EQ(img.pixel(54, 34), light);
}

TEST(Panel, OnResizeRunsInsideTheDefaultHandler)
{
    RecordingDialogs dialogs;
    TPanel p;
    int resized = 0;
    p.OnResize = [&] {
        ++resized;
        throw std::runtime_error("resize failed");
    };
    p.resize(50, 50);
    p.show();
    p.resize(60, 50);
    EXPECT_GE(resized, 1);
    EXPECT_EQ(dialogs.LastText(), QStringLiteral("resize failed"));
}

TEST(BitBtn, HintShowsAsTooltipOnlyWithShowHintAndTheGlyphHasADisabledLook)
{
    TBitBtn b;
    b.SetHint(QStringLiteral("Saves changes"));
    EXPECT_EQ(b.toolTip(), QStringLiteral("Saves changes"));
    b.SetShowHint(false);
    EXPECT_TRUE(b.toolTip().isEmpty());
    b.SetGlyph(TBitBtn::TickGlyph(), TBitBtn::TickGlyph(18, true));
    const QImage normal = b.icon().pixmap(18, QIcon::Normal).toImage();
    const QImage disabled = b.icon().pixmap(18, QIcon::Disabled).toImage();
    EXPECT_NE(normal, disabled);
    b.SetCaption(QStringLiteral("&Add"));
    EXPECT_EQ(b.text(), QStringLiteral("&Add"));
}

TEST(Image, ClickIsAPressAndReleaseOverThePicture)
{
    TImage img;
    img.resize(40, 40);
    img.show();
    int clicks = 0;
    img.OnClick = [&] { ++clicks; };
    QTest::mouseClick(&img, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mousePress(&img, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&img, Qt::LeftButton, {}, QPoint(60, 60)); // released outside
    QTest::mouseClick(&img, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
}

TEST(Label, AnAmpersandMarksTheMnemonicAndIsNotShown)
{
    TLabel l;
    for (const auto &[caption, shown] : {std::pair{"&File", "File"}, std::pair{"Fish && Chips", "Fish & Chips"},
                                         std::pair{"plain", "plain"}}) {
        l.SetCaption(QString::fromLatin1(caption));
        EXPECT_EQ(l.text(), QString::fromLatin1(shown));
    }
}

TEST(Image, APictureDrawnOnDemandIsDrawnOnceAtItsFirstPaintAndShownLikeAGivenOne)
{
    QPixmap red(20, 20);
    red.fill(Qt::red);
    int draws = 0;
    TImage img;
    img.resize(40, 40);
    img.SetStretch(true);
    img.SetPicture([&] {
        ++draws;
        return red;
    });
    EXPECT_EQ(draws, 0);
    const QImage shown = img.grab().toImage();
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(img.Picture().toImage(), red.toImage());
    EXPECT_EQ(QColor(shown.pixel(30, 30)), QColor(Qt::red)); // stretched over the whole control
    img.grab();
    EXPECT_EQ(draws, 1);

    // A picture given afterwards replaces one not drawn yet.
    img.SetPicture([&] {
        ++draws;
        return red;
    });
    QPixmap blue(20, 20);
    blue.fill(Qt::blue);
    img.SetPicture(blue);
    EXPECT_EQ(QColor(img.grab().toImage().pixel(30, 30)), QColor(Qt::blue));
    EXPECT_EQ(draws, 1);
}

#include "BenchSupport.h"

#include "controls/Bubble.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace {

// One paint of the balloon of the longest hint (shadow decided pixel by pixel, the
// balloon, the text, the copy to the window), beside drawing the same balloon and text
// into an image of the same size without a shadow.
void BM_BubblePaint(benchmark::State &state)
{
    const QString text = QStringLiteral("Click to see number in grid below");
    TBubbleHintWindow balloon;
    balloon.ActivateHintAt(TPoint{600, 400}, text);
    TCanvas measure;
    const int tw = measure.TextWidth(text), th = measure.TextHeight(text);
    QPolygon outline;
    for (const TPoint &p : BalloonOutline(tw, th))
        outline.append(QPoint(p.X, p.Y));
    QImage plain(balloon.size(), QImage::Format_ARGB32_Premultiplied);
    RunAgainstBaseline(
        state, [&] { benchmark::DoNotOptimize(balloon.grab()); },
        [&] {
            plain.fill(Qt::transparent);
            QPainter p(&plain);
            p.setPen(Qt::black);
            p.setBrush(QColor(255, 255, 128));
            p.drawPolygon(outline);
            p.drawText(3, 3 + th, text);
            p.end();
            benchmark::DoNotOptimize(plain.bits());
        });
    state.counters["pixels"] = balloon.width() * balloon.height();
}
BENCHMARK(BM_BubblePaint)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

} // namespace

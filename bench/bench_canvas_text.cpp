#include "BenchSupport.h"

#include "platform/Canvas.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <vector>

namespace {

constexpr int kRows = 36;
constexpr int kCols = 9;
constexpr int kRowHeight = 18;
constexpr int kColWidth = 45;

struct PlacedText {
    QPoint at;   // top-left corner
    QString text;
};

// A grid's screenful: a date and eight numbers "1".."49" on each row, as the lists draw them.
// The texts repeat from row to row, which is what the canvas's cache counts on.
std::vector<PlacedText> Screenful()
{
    std::vector<PlacedText> texts;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const QString text = c == 0 ? QStringLiteral("19/11/1994") : QString::number((r * 7 + c * 13) % 49 + 1);
            texts.push_back({QPoint(c == 0 ? 2 : 40 + c * kColWidth, r * kRowHeight + 2), text});
        }
    return texts;
}

// What TextOut sets on the painter for every text (clear brush: no background fill), so that
// the baselines differ from it only in how the glyphs are found and drawn.
void SetUpForText(QPainter &p, const QFont &font)
{
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(font);
    p.setPen(Qt::black);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

// Pixels that differ between two images of one size.
int DifferingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

struct CanvasTextBench {
    CanvasTextBench() : image(kCols * kColWidth + 60, kRows * kRowHeight + 4, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        canvas.SetImage(&image);
        canvas.SetFont(font);
        canvas.Brush().SetStyle(bsClear);
    }
    // The screenful through TextOut (its shaped glyphs cached after the first run); the
    // painter is ended each time, as the baselines end theirs.
    void DrawThroughCanvas()
    {
        for (const PlacedText &t : texts)
            canvas.TextOut(t.at.x(), t.at.y(), t.text);
        canvas.Release();
    }
    // Counter diff_px: how far the baseline's pixels are from the canvas's (0: the same
    // texts at the same places), from one run of each on a fresh image.
    void CountDifference(benchmark::State &state, const std::function<void()> &baseline)
    {
        image.fill(Qt::white);
        DrawThroughCanvas();
        const QImage ours = image.copy();
        image.fill(Qt::white);
        baseline();
        state.counters["diff_px"] = DifferingPixels(ours, image);
    }

    std::vector<PlacedText> texts = Screenful();
    TFont font{QStringLiteral("MS Sans Serif"), -13, clBlack};
    QFont qfont = font.ToQFont();
    QImage image;
    TCanvas canvas;
};

// The canvas's text cache against QStaticText objects prepared once and held in a hash by
// text, drawn at the same places in the same font.
void BM_CanvasTextAgainstStaticText(benchmark::State &state)
{
    CanvasTextBench bench;
    QHash<QString, QStaticText> statics;
    for (const PlacedText &t : bench.texts)
        if (!statics.contains(t.text)) {
            QStaticText st(t.text);
            st.setTextFormat(Qt::PlainText);
            st.prepare(QTransform(), bench.qfont);
            statics.insert(t.text, st);
        }
    const auto baseline = [&] {
        QPainter p(&bench.image);
        for (const PlacedText &t : bench.texts) {
            SetUpForText(p, bench.qfont);
            p.drawStaticText(t.at, statics.value(t.text));
        }
    };
    RunAgainstBaseline(state, [&] { bench.DrawThroughCanvas(); }, baseline);
    bench.CountDifference(state, baseline);
}
BENCHMARK(BM_CanvasTextAgainstStaticText)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The same screenful against plain drawText, which lays the text out on every call.
void BM_CanvasTextAgainstDrawText(benchmark::State &state)
{
    CanvasTextBench bench;
    const int ascent = QFontMetrics(bench.qfont).ascent();
    const auto baseline = [&] {
        QPainter p(&bench.image);
        for (const PlacedText &t : bench.texts) {
            SetUpForText(p, bench.qfont);
            p.drawText(QPoint(t.at.x(), t.at.y() + ascent), t.text);
        }
    };
    RunAgainstBaseline(state, [&] { bench.DrawThroughCanvas(); }, baseline);
    bench.CountDifference(state, baseline);
}
BENCHMARK(BM_CanvasTextAgainstDrawText)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

#include "shell/Icon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <array>

namespace {
void DrawBall(QPainter &p, QPointF centre, double radius, QColor colour, const QString &number)
{
    QRadialGradient shade(centre - QPointF(radius * 0.35, radius * 0.4), radius * 1.3);
    shade.setColorAt(0.0, colour.lighter(170));
    shade.setColorAt(0.55, colour);
    shade.setColorAt(1.0, colour.darker(160));
    p.setPen(QPen(colour.darker(220), std::max(1.0, radius / 14)));
    p.setBrush(shade);
    p.drawEllipse(centre, radius, radius);
    // The white disc with the ball's number.
    const double disc = radius * 0.52;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(centre, disc, disc);
    if (radius >= 6) {
        QFont f;
        f.setBold(true);
        f.setPixelSize(std::max(4, int(disc * 1.15)));
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(centre.x() - disc, centre.y() - disc, 2 * disc, 2 * disc), Qt::AlignCenter, number);
    }
}
} // namespace

QPixmap ProgramIconPicture(int size, qreal ratio)
{
    QPixmap pm(QSize(size, size) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double s = size / 64.0;
    DrawBall(p, QPointF(20 * s, 22 * s), 17 * s, QColor(40, 110, 220), QStringLiteral("7"));
    DrawBall(p, QPointF(45 * s, 24 * s), 16 * s, QColor(220, 50, 50), QStringLiteral("23"));
    DrawBall(p, QPointF(32 * s, 45 * s), 17 * s, QColor(240, 190, 20), QStringLiteral("49"));
    return pm;
}

namespace {
constexpr std::array<int, 6> IconSizes = {16, 24, 32, 48, 64, 128};

// The stored picture of a size, or the picture drawn where none is stored.
QPixmap StoredPicture(int size)
{
    QPixmap stored(QStringLiteral(":/icons/program-%1.png").arg(size), "PNG");
    if (stored.width() == size && stored.height() == size)
        return stored;
    return ProgramIconPicture(size);
}

// The icon at the usual sizes, each loaded the first time it is needed. Drawing them
// (gradients, and the numbers in a font engine of their own for each size) cost 8-10 ms
// of start-up under X, where the window's creation asks for all six: the pictures are
// stored, drawn once by tests/icon_pictures. Every answer is that of a plain icon holding
// all six pictures: for a size it first loads the picture such an icon would choose (the
// smallest at least as large, else the largest), then asks its own icon of the pictures
// loaded so far, which then makes the same choice.
class TProgramIconEngine final : public QIconEngine {
public:
    TProgramIconEngine() = default;
    TProgramIconEngine(const TProgramIconEngine &other) : QIconEngine(other), loaded_(other.loaded_), icon_(other.icon_) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        Prepare(size);
        return icon_.pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qGuiApp->devicePixelRatio();
        Prepare(rect.size() * ratio);
        icon_.paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State state) override
    {
        if (state != QIcon::Off)
            return QSize();
        QSize actual(Choice(size), Choice(size));
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (int size : IconSizes)
                sizes.append(QSize(size, size));
        }
        return sizes;
    }

    QIconEngine *clone() const override { return new TProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("TProgramIconEngine"); }

private:
    static int Choice(const QSize &size)
    {
        const qint64 wanted = qint64(size.width()) * size.height();
        for (int s : IconSizes) {
            if (qint64(s) * s >= wanted)
                return s;
        }
        return IconSizes.back();
    }

    void Prepare(const QSize &size)
    {
        const int s = Choice(size);
        const auto index = std::find(IconSizes.begin(), IconSizes.end(), s) - IconSizes.begin();
        if (loaded_[index])
            return;
        loaded_[index] = true;
        icon_.addPixmap(StoredPicture(s));
    }

    std::array<bool, IconSizes.size()> loaded_{};
    QIcon icon_;
};
} // namespace

const std::array<int, 6> &ProgramIconSizes()
{
    return IconSizes;
}

QIcon ProgramIconSet()
{
    return QIcon(new TProgramIconEngine);
}

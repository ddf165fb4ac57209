#include "shell/Icon.h"

#include <QPainter>
#include <QRadialGradient>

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

QIcon ProgramIconSet()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(ProgramIconPicture(size));
    return icon;
}

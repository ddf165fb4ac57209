#include "platform/Panel.h"

#include "platform/Handler.h"

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QVarLengthArray>

namespace {
// Each aligned widget's alignment, by widget. A dynamic property would be looked up by
// name through every class's static properties first, for every child at every layout.
// Never freed: a widget may outlive the statics, and its entry goes with it.
QHash<const QObject *, TAlign> &Alignments()
{
    static auto *alignments = new QHash<const QObject *, TAlign>;
    return *alignments;
}

// Watches a parent with aligned children and lays them out again when it, or one
// of them, changes size or visibility.
class TAlignWatcher : public QObject {
public:
    explicit TAlignWatcher(QWidget *parent) : QObject(parent), parent_(parent)
    {
        setObjectName(QStringLiteral("tAlignWatcher"));
        parent->installEventFilter(this);
    }
    void Watch(QWidget *child) { child->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (watched == parent_ || static_cast<QWidget *>(watched)->parentWidget() == parent_)
                AlignChildren(parent_);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *parent_;
};

TAlignWatcher *WatcherOf(QWidget *parent)
{
    // The class has no meta-object of its own: find it by name, not by type.
    auto *w = dynamic_cast<TAlignWatcher *>(parent->findChild<QObject *>(QStringLiteral("tAlignWatcher"), Qt::FindDirectChildrenOnly));
    return w ? w : new TAlignWatcher(parent);
}

thread_local int alignDepth = 0;

void DrawBevel(QPainter &p, QRect &r, TPanelBevel bevel, int width)
{
    if (bevel == bvNone)
        return;
    const QColor light = ToQColor(clBtnHighlight);
    const QColor dark = ToQColor(clBtnShadow);
    const QColor topLeft = bevel == bvRaised ? light : dark;
    const QColor bottomRight = bevel == bvRaised ? dark : light;
    for (int i = 0; i < width; ++i) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}
} // namespace

void SetWidgetAlign(QWidget *widget, TAlign align)
{
    if (WidgetAlign(widget) == align)
        return;
    const QObject *key = widget;
    QHash<const QObject *, TAlign> &alignments = Alignments();
    if (!alignments.contains(key))
        QObject::connect(widget, &QObject::destroyed, [](QObject *gone) { Alignments().remove(gone); });
    alignments.insert(key, align);
    if (QWidget *parent = widget->parentWidget()) {
        WatcherOf(parent)->Watch(widget);
        AlignChildren(parent);
    }
}

TAlign WidgetAlign(const QWidget *widget)
{
    return Alignments().value(widget, alNone);
}

QRect AlignClientRect(const QWidget *parent)
{
    if (auto *panel = qobject_cast<const TPanel *>(parent))
        return panel->ClientRect();
    return parent->rect();
}

void AlignChildren(QWidget *parent)
{
    if (!parent || alignDepth > 8)
        return;
    ++alignDepth;
    QRect rest = AlignClientRect(parent);
    // The aligned children in their order, each alignment read once for the five passes.
    struct Aligned {
        QWidget *widget;
        TAlign align;
    };
    QVarLengthArray<Aligned, 16> children;
    for (QObject *o : parent->children()) {
        if (!o->isWidgetType())
            continue;
        QWidget *w = static_cast<QWidget *>(o);
        if (const TAlign align = WidgetAlign(w); align != alNone)
            children.append({w, align});
    }
    auto take = [&](TAlign which) {
        for (const Aligned &a : children) {
            QWidget *c = a.widget;
            if (a.align != which || c->isHidden())
                continue;
            QRect g;
            switch (which) {
            case alTop:
                g = QRect(rest.left(), rest.top(), rest.width(), c->height());
                rest.setTop(rest.top() + c->height());
                break;
            case alBottom:
                g = QRect(rest.left(), rest.bottom() + 1 - c->height(), rest.width(), c->height());
                rest.setBottom(rest.bottom() - c->height());
                break;
            case alLeft:
                g = QRect(rest.left(), rest.top(), c->width(), rest.height());
                rest.setLeft(rest.left() + c->width());
                break;
            case alRight:
                g = QRect(rest.right() + 1 - c->width(), rest.top(), c->width(), rest.height());
                rest.setRight(rest.right() - c->width());
                break;
            case alClient:
                g = rest;
                break;
            case alNone:
                break;
            }
            g.setWidth(std::max(0, g.width()));
            g.setHeight(std::max(0, g.height()));
            if (c->geometry() != g)
                c->setGeometry(g);
        }
    };
    take(alTop);
    take(alBottom);
    take(alLeft);
    take(alRight);
    take(alClient);
    --alignDepth;
}

TPanel::TPanel(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    if (parent)
        setFont(parent->font());
}

void TPanel::SetBorderWidth(int width)
{
    if (borderWidth_ == width)
        return;
    borderWidth_ = std::max(0, width);
    AlignChildren(this);
    update();
}

void TPanel::SetBevelOuter(TPanelBevel bevel)
{
    if (bevelOuter_ == bevel)
        return;
    bevelOuter_ = bevel;
    AlignChildren(this);
    update();
}

void TPanel::SetBevelInner(TPanelBevel bevel)
{
    if (bevelInner_ == bevel)
        return;
    bevelInner_ = bevel;
    AlignChildren(this);
    update();
}

void TPanel::SetCaption(const QString &caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    update();
}

void TPanel::SetColor(TColor color)
{
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void TPanel::SetFont(const TFont &font)
{
    font_ = font;
    setFont(font.ToQFont());
    update();
}

QRect TPanel::ClientRect() const
{
    int inset = borderWidth_;
    if (bevelOuter_ != bvNone)
        inset += bevelWidth_;
    if (bevelInner_ != bvNone)
        inset += bevelWidth_;
    return rect().adjusted(inset, inset, -inset, -inset);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, ToQColor(color_));
    DrawBevel(p, r, bevelOuter_, bevelWidth_);
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    DrawBevel(p, r, bevelInner_, bevelWidth_);
    if (!caption_.isEmpty()) {
        p.setPen(ToQColor(font_.Color()));
        p.drawText(rect(), Qt::AlignCenter, caption_);
    }
}

void TPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    AlignChildren(this);
    if (OnResize)
        RunHandler([this] { OnResize(); });
}

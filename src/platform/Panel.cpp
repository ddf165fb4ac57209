#include "platform/Panel.h"

#include "base/Handler.h"

#include <QEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QVarLengthArray>
#include <algorithm>

namespace {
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
    QWidget *parent = widget->parentWidget();
    if (!parent || WidgetAlign(widget) == align)
        return;
    TAlignLayout *layout = TAlignLayout::Of(parent);
    if (!layout) {
        Q_ASSERT(!parent->layout());
        layout = new TAlignLayout(parent);
    }
    layout->SetAlign(widget, align);
}

TAlign WidgetAlign(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    const TAlignLayout *layout = parent ? TAlignLayout::Of(parent) : nullptr;
    return layout ? layout->Align(widget) : alNone;
}

QRect AlignClientRect(const QWidget *parent)
{
    if (auto *panel = qobject_cast<const TPanel *>(parent))
        return panel->ClientRect();
    return parent->rect();
}

void AlignChildren(QWidget *parent)
{
    if (!parent)
        return;
    if (TAlignLayout *layout = TAlignLayout::Of(parent))
        layout->Arrange();
}

TAlignLayout::TAlignLayout(QWidget *parent)
{
    // Set here, not by QLayout's constructor, so that Qt's invalidation is this class's.
    setContentsMargins(0, 0, 0, 0);
    setSizeConstraint(SetNoConstraint);
    parent->setLayout(this);
    parent->installEventFilter(this);
}

TAlignLayout::~TAlignLayout()
{
    for (const TItem &i : items_)
        delete i.item;
}

int TAlignLayout::IndexOf(const QObject *child) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].item->widget() == child)
            return static_cast<int>(i);
    return -1;
}

TAlign TAlignLayout::Align(const QWidget *child) const
{
    const int i = IndexOf(child);
    return i < 0 ? alNone : items_[static_cast<size_t>(i)].align;
}

void TAlignLayout::SetAlign(QWidget *child, TAlign align)
{
    if (const int i = IndexOf(child); i >= 0) {
        if (align == alNone) {
            child->removeEventFilter(this);
            delete takeAt(i);
        } else {
            items_[static_cast<size_t>(i)].align = align;
        }
    } else if (align != alNone) {
        // Not addWidget: that would show a child the parent's show left hidden.
        items_.push_back({new QWidgetItem(child), align});
        child->installEventFilter(this);
    }
    Arrange();
}

void TAlignLayout::addItem(QLayoutItem *item)
{
    items_.push_back({item, alNone});
}

QLayoutItem *TAlignLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? items_[static_cast<size_t>(index)].item : nullptr;
}

QLayoutItem *TAlignLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem *item = items_[static_cast<size_t>(index)].item;
    items_.erase(items_.begin() + index);
    return item;
}

void TAlignLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    Arrange();
}

void TAlignLayout::Arrange()
{
    // A change while the children are being placed takes another round, not a pass
    // nested inside this one. A pass never changes what it reads (the edges' own heights
    // and widths), so a round more only follows a child that changed itself meanwhile;
    // a child that keeps changing itself gets a few rounds, not a loop without end.
    if (placing_) {
        again_ = true;
        return;
    }
    placing_ = true;
    const auto done = qScopeGuard([this] {
        placing_ = false;
        placed_ = nullptr;
    });
    for (int round = 0; round < 8; ++round) {
        again_ = false;
        Place();
        if (!again_)
            break;
    }
}

void TAlignLayout::Place()
{
    QWidget *parent = parentWidget();
    QRect rest = AlignClientRect(parent);
    // The aligned children in the parent's order, each alignment read once for the five passes.
    struct Aligned {
        QWidget *widget;
        TAlign align;
    };
    QVarLengthArray<Aligned, 16> children;
    for (QObject *o : parent->children()) {
        if (!o->isWidgetType())
            continue;
        if (const int i = IndexOf(o); i >= 0)
            children.append({static_cast<QWidget *>(o), items_[static_cast<size_t>(i)].align});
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
            if (c->geometry() != g) {
                placed_ = c;
                target_ = g;
                c->setGeometry(g);
                placed_ = nullptr;
            }
        }
    };
    take(alTop);
    take(alBottom);
    take(alLeft);
    take(alRight);
    take(alClient);
}

bool TAlignLayout::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *parent = parentWidget();
    switch (event->type()) {
    case QEvent::Resize:
        // The parent's resize comes through the layout itself (setGeometry), and the
        // resize of the child being placed is this layout's own doing.
        if (watched == parent || (watched == placed_ && placed_->geometry() == target_))
            break;
        [[fallthrough]];
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (watched == parent || static_cast<QWidget *>(watched)->parentWidget() == parent)
            Arrange();
        break;
    case QEvent::ParentChange:
        // A child moved to another parent leaves its alignment here.
        if (watched != parent && static_cast<QWidget *>(watched)->parentWidget() != parent) {
            watched->removeEventFilter(this);
            if (const int i = IndexOf(watched); i >= 0)
                delete takeAt(i);
        }
        break;
    default:
        break;
    }
    return false;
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

#pragma once

#include "platform/Canvas.h"
#include "platform/Colour.h"

#include <QLayout>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TPanelBevel { bvNone, bvLowered, bvRaised };

// Places a widget at pixel position and size within its parent.
inline void SetWidgetBounds(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(left, top, width, height);
}

// Lays out the aligned children of a parent like the old platform: in creation
// order, alTop/alBottom children take the top/bottom edge at their own height,
// alLeft/alRight the left/right edge at their own width, alClient fills the rest.
// Runs by itself when the parent is resized or an aligned child changes.
void AlignChildren(QWidget *parent);
// Alignment of any widget that has a parent (the parent's TAlignLayout keeps it, so plain
// Qt widgets can take part).
void SetWidgetAlign(QWidget *widget, TAlign align);
TAlign WidgetAlign(const QWidget *widget);
// The part of the parent that aligned children share (a panel keeps its border out).
QRect AlignClientRect(const QWidget *parent);

// The layout of a parent's aligned children, made by the first SetWidgetAlign. It places
// them at once wherever the parent is resized, shown or hidden, or an aligned child is
// resized, shown or hidden, as the old platform did; Qt's deferred layout requests do not
// reach it. The parent's size hints stay those of a widget with no layout.
class TAlignLayout : public QLayout {
    Q_OBJECT
public:
    explicit TAlignLayout(QWidget *parent);
    ~TAlignLayout() override;

    // The alignment layout of a parent, or nullptr if none of its children is aligned.
    static TAlignLayout *Of(const QWidget *parent) { return qobject_cast<TAlignLayout *>(parent->layout()); }

    TAlign Align(const QWidget *child) const;
    // Aligns a child of the parent (alNone takes it out) and places the children.
    void SetAlign(QWidget *child, TAlign align);
    // Places the aligned children now.
    void Arrange();

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return static_cast<int>(items_.size()); }
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override { return {-1, -1}; }
    QSize minimumSize() const override { return {-1, -1}; }
    // Nothing waits to be laid out later: every change places the children at once.
    void invalidate() override {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TItem {
        QLayoutItem *item;
        TAlign align;
    };
    int IndexOf(const QObject *child) const;
    void Place();

    std::vector<TItem> items_;
    // While the children are being placed: the child being placed and its new geometry,
    // and whether anything else changed meanwhile, which takes another round.
    bool placing_ = false;
    QWidget *placed_ = nullptr;
    QRect target_;
    bool again_ = false;
};

// A panel: a raised (or lowered, or flat) rectangle with an optional centred caption
// that holds other controls.
class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent = nullptr);

    TAlign Align() const { return WidgetAlign(this); }
    void SetAlign(TAlign align) { SetWidgetAlign(this, align); }

    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel bevel);
    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel bevel);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    const TFont &Font() const { return font_; }
    void SetFont(const TFont &font);

    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetBounds(int left, int top, int width, int height) { SetWidgetBounds(this, left, top, width, height); }
    void SetWidth(int width) { resize(width, height()); }
    void SetHeight(int height) { resize(width(), height); }

    // The inside of the panel: the rectangle inside the bevels and the border.
    QRect ClientRect() const;

    // Runs inside RunHandler after each change of size.
    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int borderWidth_ = 0;
    static constexpr int bevelWidth_ = 1;
    TPanelBevel bevelOuter_ = bvRaised;
    TPanelBevel bevelInner_ = bvNone;
    QString caption_;
    TColor color_ = clBtnFace;
    TFont font_;
};

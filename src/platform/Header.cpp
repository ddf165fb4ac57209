/*
 * Draws a row of column headings in the current style and lets the user drag the borders between
 * them. Only widths are stored: positions are summed from them on demand, for painting and hit
 * testing alike. A drag starts at the press, sets the width on each move and ends at the release;
 * dragging_ holds the section's index meanwhile, and -1 otherwise.
 */
#include "platform/Header.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>

THeader::THeader(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events are needed with no button down, to change the cursor over a border.
    setMouseTracking(true);
}

void THeader::SetSections(const std::vector<QString> &texts, const std::vector<int> &widths)
{
    texts_ = texts;
    widths_ = widths;
    // Keeps one width per text: three texts with widths {80} give 80, 50, 50, and surplus widths
    // are dropped.
    widths_.resize(texts_.size(), 50);
    update();
}

QString THeader::SectionText(int index) const
{
    return index >= 0 && index < SectionCount() ? texts_[static_cast<size_t>(index)] : QString();
}

int THeader::SectionWidth(int index) const
{
    return index >= 0 && index < SectionCount() ? widths_[static_cast<size_t>(index)] : 0;
}

void THeader::SetSectionWidth(int index, int width)
{
    if (index < 0 || index >= SectionCount())
        return;
    widths_[static_cast<size_t>(index)] = std::max(0, width);
    update();
}

// An index equal to SectionCount() gives the total width, which sizeHint uses.
int THeader::SectionLeft(int index) const
{
    int x = 0;
    for (int i = 0; i < index && i < SectionCount(); ++i)
        x += widths_[static_cast<size_t>(i)];
    return x;
}

// The last section is stretched to the right edge in drawing only: widths 60 and 40 in a header
// 150 wide draw the last one 90 wide, while SectionWidth still gives 40.
int THeader::DrawnSectionWidth(int index) const
{
    if (index == SectionCount() - 1)
        return std::max(SectionWidth(index), width() - SectionLeft(index));
    return SectionWidth(index);
}

void THeader::SetFont(const TFont &font)
{
    setFont(font.ToQFont());
    update();
}

QSize THeader::sizeHint() const
{
    return QSize(SectionLeft(SectionCount()), fontMetrics().height() + 8);
}

void THeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    const int n = SectionCount();
    for (int i = 0; i < n; ++i) {
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = QRect(SectionLeft(i), 0, DrawnSectionWidth(i), height());
        // A section of no width (or beyond the right edge) has nothing to show; the style
        // would warn about painting into an empty picture.
        if (option.rect.isEmpty() || option.rect.left() >= width())
            continue;
        option.section = i;
        option.text = texts_[static_cast<size_t>(i)];
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.orientation = Qt::Horizontal;
        option.position = n == 1 ? QStyleOptionHeader::OnlyOneSection
                          : i == 0 ? QStyleOptionHeader::Beginning
                          : i == n - 1 ? QStyleOptionHeader::End
                                       : QStyleOptionHeader::Middle;
        option.state |= QStyle::State_Raised | QStyle::State_Horizontal;
        if (isEnabled())
            option.state |= QStyle::State_Enabled;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

int THeader::BorderAt(int x) const
{
    // Leaves out the last section's right edge, which cannot be dragged. Where two borders are
    // within 2 pixels of x, the left one wins.
    for (int i = 0; i < SectionCount() - 1; ++i) {
        const int right = SectionLeft(i + 1);
        if (std::abs(x - right) <= 2)
            return i;
    }
    return -1;
}

void THeader::mousePressEvent(QMouseEvent *event)
{
    if (!allowResize_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = BorderAt(event->position().toPoint().x());
    dragStartX_ = event->position().toPoint().x();
    dragStartWidth_ = SectionWidth(dragging_);
}

void THeader::mouseMoveEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    if (dragging_ >= 0) {
        // Measured from the press and not from the previous move, so rounding or clamping never
        // adds up: a section 80 wide, pressed at 81 and moved to 101, becomes 100.
        SetSectionWidth(dragging_, dragStartWidth_ + x - dragStartX_);
        return;
    }
    setCursor(allowResize_ && BorderAt(x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void THeader::mouseReleaseEvent(QMouseEvent *)
{
    dragging_ = -1;
}

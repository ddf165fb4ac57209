#pragma once

#include "platform/Canvas.h"

#include <QString>
#include <QWidget>
#include <vector>

// A row of titled sections side by side, as above a grid's columns. The last section
// always reaches the right edge. Sections can be resized with the mouse only when
// AllowResize is on.
class THeader : public QWidget {
    Q_OBJECT
public:
    explicit THeader(QWidget *parent = nullptr);

    void SetSections(const std::vector<QString> &texts, const std::vector<int> &widths);
    int SectionCount() const { return static_cast<int>(texts_.size()); }
    QString SectionText(int index) const;
    int SectionWidth(int index) const;
    void SetSectionWidth(int index, int width);
    // The width the section is drawn with: the stored one, or up to the right edge for the last.
    int DrawnSectionWidth(int index) const;

    void SetAllowResize(bool value) { allowResize_ = value; }
    void SetFont(const TFont &font);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int SectionLeft(int index) const;
    int BorderAt(int x) const;

    std::vector<QString> texts_;
    std::vector<int> widths_;
    bool allowResize_ = true;
    int dragging_ = -1;
    int dragStartX_ = 0;
    int dragStartWidth_ = 0;
};

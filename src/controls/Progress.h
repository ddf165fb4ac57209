#pragma once

#include "platform/Canvas.h"
#include "platform/Colour.h"
#include "platform/GraphicControl.h"
#include "platform/Panel.h"

#include <QImage>
#include <QRegion>
#include <array>
#include <cstdint>
#include <span>

enum TProgressBarStyle : uint8_t { pbSolid, pbBars, pbDial };
enum TProgressBarOrientation : uint8_t { poHorizontal, poVertical };
// A whole percentage, 0 to 100.
using percentage = uint8_t;

// How far a long calculation has got: a filled part of a rectangle with the
// percentage written in it. The whole picture is kept in an image of the control's
// size; every change redraws the image and shows it at once (the calculations hold
// the thread, so waiting for a paint event would show nothing), while an ordinary
// paint only copies it. The image stands at (1, 1) of the control. The segments of pbBars
// come from a picture of a full bar, drawn once and copied from at every step. A redraw
// for a new percentage alone draws, copies and shows only what it changes: the moving end
// of the fill (of the segments, all of them) and the old and new text. Where the pictures
// are 32-bit at a whole ratio, it writes those pixels itself, the text from a patch drawn
// once for each percentage: straight onto the window's surface where nothing covers the bar,
// else into the control's picture. The picture and then the image take them when next read
// or drawn on.
class TProgressBar : public TGraphicControl {
    Q_OBJECT
public:
    static constexpr TColor BarColour = RGBColor(0, 0, 255);

    explicit TProgressBar(QWidget *parent = nullptr);
    ~TProgressBar() override;

    int16_t MinValue() const { return minValue_; }
    // Leaves Value and Percent as they are.
    void SetMinValue(int16_t value);
    int16_t MaxValue() const { return maxValue_; }
    // Pulls Value down to the new maximum; Percent waits for the next accepted Value.
    void SetMaxValue(int16_t value);
    int16_t Value() const { return value_; }
    // Ignored when unchanged or outside MinValue..MaxValue; redraws only when the
    // whole percentage changes.
    void SetValue(int16_t value);
    percentage Percent() const { return percent_; }
    // Above 100 counts as 100; Value follows.
    void SetPercent(int percent);
    TProgressBarStyle Style() const { return style_; }
    void SetStyle(TProgressBarStyle style);
    TProgressBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TProgressBarOrientation orientation);
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor color);
    uint8_t BarSize() const { return barSize_; }
    void SetBarSize(uint8_t size);

    // Alignment within the parent, published under this lower-case name.
    TAlign align() const { return WidgetAlign(this); }
    void SetAlign(TAlign value) { SetWidgetAlign(this, value); }

    void SetBounds(int left, int top, int width, int height) override;

    // The off-screen picture, as the last redraw left it.
    const QImage &Image();

    // The percentage of a value in a range, halves to the even neighbour; a range of
    // one value is complete at it, an empty range is 0.
    static int PercentOf(int value, int minValue, int maxValue);

protected:
    // Draws the whole picture into the image and shows it at once.
    virtual void Redraw();
    // Copies the image to the control at (1, 1).
    void Paint() override;
    void ColorChanged() override;
    void FontChanged() override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Off, every segment is drawn one by one: the picture the cached strip must give.
    void SetSegmentCache(bool on) { segmentCache_ = on; }
    // Off, every redraw draws and shows the whole picture: the picture a partial one must give.
    void SetPartialRedraw(bool on) { partialRedraw_ = on; }

private:
    // Everything the picture depends on but the percentage.
    struct TLook {
        QSize size;  // of the image, in device pixels
        qreal ratio = 0;
        TColor colour = clBlack;
        TColor border = clBlack;
        TFont font;
        TProgressBarStyle style = pbSolid;
        TProgressBarOrientation orientation = poHorizontal;
        uint8_t barSize = 0;
        bool segmentCache = true;
        bool operator==(const TLook &) const = default;
    };
    TLook CurrentLook() const;
    // The values from..to of a range min..max that share a percentage.
    struct TSamePercent {
        int16_t min = 0, max = -1, from = 0, to = -1;
        int percent = 0;
    };
    TSamePercent SamePercentAs(int16_t value) const;
    TColor Behind() const;
    // The whole picture, or only what lies in clip (image coordinates) when it is not empty.
    void DrawImage(const QRect &clip = QRect());
    // Where the text goes (image coordinates) and whether in the fill; false for no text.
    bool PlaceText(int fill, int rest, bool solid, QRect &place, bool &inFill);
    // Draws the part of the picture a new percentage changes and shows it; false when the
    // picture must be drawn whole.
    bool RedrawChange();
    // Writes the changed parts (image coordinates) straight into the pixels: of the screen
    // where nothing covers the bar (Shown; the picture takes them when next read), else of the
    // control's picture (Written); NotWritten, having written nothing, where the painter must
    // draw them.
    enum TWritten { NotWritten, Written, Shown };
    TWritten WriteChange(std::span<const QRect> parts, int fill);
    // Where the text of the current percentage goes, and its pixels on the ground it stands
    // on, made once for the look.
    struct TTextPatch {
        bool known = false;
        bool shown = false;
        QRect place;
        bool inFill = false;
        // TextReach(place) in device pixels: the ground it stands on (the fill's colour or
        // the background) with the text on it.
        QImage pixels;
    };
    const TTextPatch &TextPatch(int fill);
    // Brings the image up to the picture where a step wrote only the picture.
    void SyncImage();
    // The picture for fill, with the text of patch, over area (image coordinates, device
    // pixels), written into target at area + shift.
    void Compose(QImage &target, QPoint shift, QRect area, int fill, const TTextPatch &patch) const;
    // Brings the picture up to the screen where steps wrote only the screen.
    void SyncPicture();
    void BringPictureUpToDate() override { SyncPicture(); }
    // True when the segments can come from the strip (see segments_).
    bool StripFits(bool horizontal) const;
    // Copies the strip's background and segments over the start of the fill; returns how
    // far along it got (the last pixel of a full bar is not the background's).
    int LayStrip(int fill, bool horizontal);
    // Draws the strip anew where the image's size and ratio, the colour, bar size or
    // orientation changed.
    void FitStrip(bool horizontal);
    // The pbBars segments that end after downTo, from the moving edge at fill back.
    static void DrawSegmentsOn(TCanvas &c, int fill, int downTo, int w, int h, int barSize, bool horizontal);
    // Gives the image the control's size; true when it had another.
    bool FitImage();
    void DrawText(TCanvas &c, const QRect &place, bool inFill);
    // As far as the pixels of text placed there can reach.
    static QRect TextReach(const QRect &place);

    QImage image_;
    TCanvas imageCanvas_;
    int16_t minValue_ = 0;
    int16_t maxValue_ = 100;
    int16_t value_ = 0;
    TSamePercent samePercent_;
    percentage percent_ = 0;
    TProgressBarStyle style_ = pbSolid;
    TProgressBarOrientation orientation_ = poHorizontal;
    TColor borderColor_ = clBlack;
    uint8_t barSize_ = 10;
    // The segments of a full bar on the background, for the image's size and ratio, the
    // colour, bar size and orientation: every fill shows the part of it that ends at the fill.
    QImage segments_;
    TColor segmentsColour_ = clBlack;
    uint8_t segmentsBarSize_ = 0;
    TProgressBarOrientation segmentsOrientation_ = poHorizontal;
    bool segmentCache_ = true;
    bool partialRedraw_ = true;
    // What the image holds: its look, the fill and the text's area; drawnValid_ once drawn.
    TLook drawn_;
    QRgb drawnBackground_ = 0;
    QRgb drawnBorder_ = 0;
    int drawnFill_ = 0;
    QRect drawnText_;
    bool drawnValid_ = false;
    // The control's picture shows the image as it is, with this colour in the top row and
    // left column (a redraw the paint did not copy, or a new parent colour, shows it whole).
    bool pictureCurrent_ = false;
    bool presentingChange_ = false;
    // Where a step's new text goes, worked out once for the step's draws.
    struct TStepText {
        bool valid = false;
        int fill = 0;
        bool shown = false;
        QRect place;
        bool inFill = false;
    } stepText_;
    TColor pictureBehind_ = clBlack;
    // Where (image coordinates) the image is behind the picture.
    QRect unsynced_;
    // Where (image coordinates) the picture is behind the screen, which shows the fill and
    // the text of this percentage there.
    QRect stale_;
    int staleFill_ = 0;
    percentage stalePercent_ = 0;
    // For each percentage, for the look patchesLook_.
    std::array<TTextPatch, 101> patches_;
    TLook patchesLook_;
};

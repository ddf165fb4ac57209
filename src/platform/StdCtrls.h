#pragma once

#include "platform/Canvas.h"
#include "platform/Colour.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// A text label. An "&" in the caption marks a mnemonic and is not shown ("&&" shows one).
// It sizes itself to its caption (AutoSize).
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);
    const TFont &Font() const { return font_; }
    void SetFont(const TFont &font);

    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }
    int Left() const { return x(); }
    int Top() const { return y(); }
    void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
    void SetPosition(int left, int top) { move(left, top); }

private:
    QString caption_;
    TFont font_;
};

// A read-only, word-wrapped memo with a vertical scroll bar.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

    QStringList Lines() const;
    void SetLines(const QStringList &lines);
    void Add(const QString &line);
    QString Text() const { return toPlainText(); }
    const TFont &Font() const { return font_; }
    void SetFont(const TFont &font);
    bool ReadOnly() const { return isReadOnly(); }

    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }
    void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

private:
    TFont font_;
};

// A single-line edit box.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString &text) { setText(text); }
    const TFont &Font() const { return font_; }
    void SetFont(const TFont &font);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &hint) { setToolTip(hint); }

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }
    void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

    // Runs inside RunHandler after each change of the text (typed or set from code).
    std::function<void()> OnChange;
    // Runs inside RunHandler when the focus leaves the box for another control of the
    // same window (not when the window as a whole loses it). The control receiving the
    // focus is QApplication::focusWidget() meanwhile.
    std::function<void()> OnExit;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    TFont font_;
};

// A picture, drawn at its own size in the top-left corner or stretched to fit.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    const QPixmap &Picture() const;
    void SetPicture(const QPixmap &picture);
    // A picture drawn when it is first needed (painted or asked for), not at once.
    void SetPicture(std::function<QPixmap()> draw);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);

    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }
    void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

    // A press and release of the left button over the picture; runs inside RunHandler.
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    mutable QPixmap picture_;
    mutable std::function<QPixmap()> draw_;
    bool stretch_ = false;
    bool pressed_ = false;
};

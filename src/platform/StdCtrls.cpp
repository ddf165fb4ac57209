#include "platform/StdCtrls.h"

#include "platform/Form.h"
#include "base/Handler.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
// "&File" -> "File", "&&" -> "&".
QString StripMnemonic(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                out += QLatin1Char('&');
            ++i;
            if (i < caption.size() && caption.at(i) != QLatin1Char('&'))
                out += caption.at(i);
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

void ApplyFont(QWidget *w, const TFont &font, QPalette::ColorRole role)
{
    w->setFont(font.ToQFont());
    QPalette p = w->palette();
    p.setColor(role, ToQColor(font.Color()));
    w->setPalette(p);
}
} // namespace

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setIndent(0);
}

void TLabel::SetCaption(const QString &caption)
{
    caption_ = caption;
    setText(StripMnemonic(caption));
    adjustSize();
}

void TLabel::SetFont(const TFont &font)
{
    font_ = font;
    ApplyFont(this, font, QPalette::WindowText);
    adjustSize();
}

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

QStringList TMemo::Lines() const
{
    return toPlainText().split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList &lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

void TMemo::Add(const QString &line)
{
    appendPlainText(line);
}

void TMemo::SetFont(const TFont &font)
{
    font_ = font;
    ApplyFont(this, font, QPalette::Text);
}

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            RunHandler([this] { OnChange(); });
    });
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (!OnExit || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return;
    // The same form: an MDI child is no window of its own.
    const auto formOf = [](QWidget *w) -> QWidget * {
        for (; w; w = w->parentWidget())
            if (qobject_cast<TForm *>(w) || w->isWindow())
                return w;
        return nullptr;
    };
    // The form itself taking the focus (a press on a control that takes none) is no control.
    QWidget *next = QApplication::focusWidget();
    QWidget *form = formOf(this);
    if (next && next != this && next != form && formOf(next) == form)
        RunHandler([this] { OnExit(); });
}

void TEdit::SetFont(const TFont &font)
{
    font_ = font;
    ApplyFont(this, font, QPalette::Text);
}

TImage::TImage(QWidget *parent) : QWidget(parent) {}

const QPixmap &TImage::Picture() const
{
    if (draw_) {
        picture_ = draw_();
        draw_ = nullptr;
    }
    return picture_;
}

void TImage::SetPicture(const QPixmap &picture)
{
    draw_ = nullptr;
    picture_ = picture;
    update();
}

void TImage::SetPicture(std::function<QPixmap()> draw)
{
    picture_ = QPixmap();
    draw_ = std::move(draw);
    update();
}

void TImage::SetStretch(bool value)
{
    if (stretch_ == value)
        return;
    stretch_ = value;
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    const QPixmap &picture = Picture();
    if (picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (stretch_)
        p.drawPixmap(rect(), picture);
    else
        p.drawPixmap(0, 0, picture);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && OnClick)
        RunHandler([this] { OnClick(); });
}

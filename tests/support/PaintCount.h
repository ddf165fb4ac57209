#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Counts the paint events a widget receives while this lives: that a picture was really
// painted, or painted once.
class TPaintCount : public QObject {
public:
    explicit TPaintCount(QWidget *watched) : watched_(watched) { watched->installEventFilter(this); }
    ~TPaintCount() override
    {
        if (watched_)
            watched_->removeEventFilter(this);
    }
    TPaintCount(const TPaintCount &) = delete;
    TPaintCount &operator=(const TPaintCount &) = delete;
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        Paints += event->type() == QEvent::Paint;
        return false;
    }

private:
    QPointer<QWidget> watched_;
};

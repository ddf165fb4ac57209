#pragma once

#include "platform/Surface.h"

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <vector>

// Counts what a widget shows while this lives: each paint event it receives and each copy of
// its picture straight to the screen (CopyToScreen), with the parts each showed. That a
// picture was really shown, or shown once. OnShown, when set, runs at each.
class TPaintCount : public QObject {
public:
    explicit TPaintCount(QWidget *watched, std::function<void()> onShown = {})
        : OnShown(std::move(onShown)), watched_(watched), copies_([this](const QWidget *widget, std::span<const QRect> parts) {
              if (widget != watched_.data())
                  return;
              QRegion region;
              if (KeepRegions)
                  for (const QRect &part : parts)
                      region += part;
              Seen(region);
          })
    {
        watched->installEventFilter(this);
    }
    ~TPaintCount() override
    {
        if (watched_)
            watched_->removeEventFilter(this);
    }
    TPaintCount(const TPaintCount &) = delete;
    TPaintCount &operator=(const TPaintCount &) = delete;
    int Paints = 0;
    // What each showed, while KeepRegions is on.
    bool KeepRegions = false;
    std::vector<QRegion> Regions;
    std::function<void()> OnShown;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Seen(static_cast<QPaintEvent *>(event)->region());
        return false;
    }

private:
    void Seen(const QRegion &region)
    {
        ++Paints;
        if (KeepRegions)
            Regions.push_back(region);
        if (OnShown)
            OnShown();
    }
    QPointer<QWidget> watched_;
    TScreenCopyWatch copies_;
};

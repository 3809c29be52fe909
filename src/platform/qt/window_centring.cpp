/*
 * Moves a window so that its outer frame sits in the middle of an owner's frame or, without an
 * owner, of a screen. Showing a window centres it before and after show(); if its frame then still
 * measures the same as its bare area, an event filter stays behind to centre it once more. That
 * filter keeps the plain owner pointer, so the owner must live until it has run.
 */
#include "platform/qt/window_centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kx {
namespace {

void centre(QWidget* window, const QWidget* owner)
{
    if (!owner) {
        centreOnScreen(window);
        return;
    }
    const QRect area = owner->frameGeometry();
    const QSize outer = window->frameGeometry().size();
    // Half the spare width goes left: an owner at x 100, 800 wide, puts a 300 wide window at 100 +
    // 250 = 350.
    window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

// Centres its window once more when the frame first shows, then goes.
class CentreWhenFramed : public QObject {
public:
    CentreWhenFramed(QWidget* window, const QWidget* owner) : QObject(window), window_(window), owner_(owner)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == window_ && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) &&
            window_->frameGeometry().size() != window_->size()) {
            // Unhooked before centring, because the move can send another Move event back into
            // this filter.
            window_->removeEventFilter(this);
            centre(window_, owner_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window_;
    const QWidget* owner_;
};

} // namespace

void centreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size();
    window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void showCentred(QWidget* window) { showCentredOver(window, nullptr); }

void showCentredOver(QWidget* window, const QWidget* owner)
{
    centre(window, owner);
    window->show();
    if (window->frameGeometry().size() == window->size())
        new CentreWhenFramed(window, owner);
    centre(window, owner);
}

} // namespace kx

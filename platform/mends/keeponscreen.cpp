// A window kept on its screen: checked when it is first drawn and first
// active after each show, and when its screen's available area changes.
#include "keeponscreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// Event filter on one window: Show arms two one-time checks, the first Paint and the first
// activation each spend one, and both end in keep(), which a change of the screen's available area
// also calls.
class OnScreen : public QObject {
public:
    explicit OnScreen(QWidget *window)
        : QObject(window)
        , m_window(window)
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // A spontaneous show comes from the window system, as when a minimized window is
            // restored, and arms nothing.
            if (!event->spontaneous()) {
                m_placeWhenDrawn = true;
                m_placeWhenActive = true;
                if (QWindow *window = m_window->windowHandle()) {
                    follow(window->screen());
                    // Unique, since the same window handle may be shown again and follow() should
                    // run once per change.
                    connect(window, &QWindow::screenChanged, this, &OnScreen::follow, Qt::UniqueConnection);
                }
            }
            break;
        case QEvent::Paint:
            if (m_placeWhenDrawn) {
                m_placeWhenDrawn = false;
                // Queued, so that the window is not moved from inside its own paint event.
                QMetaObject::invokeMethod(this, &OnScreen::keep, Qt::QueuedConnection);
            }
            break;
        case QEvent::ActivationChange:
            if (m_window->isActiveWindow() && m_placeWhenActive) {
                m_placeWhenActive = false;
                QMetaObject::invokeMethod(this, &OnScreen::keep, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void follow(QScreen *screen)
    {
        // Drops the former screen first, so that only the current one's changes move the window;
        // before the first connection this does nothing.
        disconnect(m_screenShrinks);
        if (screen)
            m_screenShrinks = connect(screen, &QScreen::availableGeometryChanged, this, &OnScreen::keep);
    }

    void keep()
    {
        // Wayland gives windows no places of their own.
        QScreen *screen = m_window->screen();
        if (!m_window->isVisible() || !screen || QGuiApplication::platformName() == QLatin1String("wayland"))
            return;
        const QRect area = screen->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        if (area.contains(frame))
            return;
        QPoint to = frame.topLeft();
        // QRect::right() is left + width - 1, hence the + 1. On an area from 0, 1024 wide, a frame
        // 300 wide at 900 goes to min(900, 724) = 724; one 1100 wide gets -76, which max() raises
        // to 0.
        to.setX(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
        to.setY(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
        // For a top-level widget move() places the frame's corner, matching frameGeometry().
        m_window->move(to);
    }

    QWidget *m_window;
    // Shown and not yet drawn, or not yet active.
    bool m_placeWhenDrawn = false;
    bool m_placeWhenActive = false;
    QMetaObject::Connection m_screenShrinks;
};

} // namespace

void keepOnScreen(QWidget *window)
{
    // The window owns the filter, which is deleted with it.
    window->installEventFilter(new OnScreen(window));
}

} // namespace platform

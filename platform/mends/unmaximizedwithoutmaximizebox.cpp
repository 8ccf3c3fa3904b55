// The maximize undone, at the window's change of state, once the change is
// through.
#include "unmaximizedwithoutmaximizebox.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

namespace platform {

namespace {

class Unmaximize : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast holds because keepUnmaximized installs the filter on widgets only.
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::WindowStateChange && window->isMaximized()
            && !(window->windowFlags() & Qt::WindowMaximizeButtonHint)) {
            // Queued, so that the window is through with this change before its state is set
            // again; with the window as context, the call is dropped if the window is deleted
            // first.
            QMetaObject::invokeMethod(
                window,
                [window] {
                    // The state may have changed while the call waited. Only the maximized bit is
                    // cleared, so full screen or minimized stays.
                    if (window->isMaximized())
                        window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void keepUnmaximized(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        window->installEventFilter(new Unmaximize(window));
}

} // namespace platform

// The return of a window that has no minimize box but was minimized all the
// same, at its change of state.
#include "upwithoutminimizebox.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace platform {

namespace {

class ComeBack : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::WindowStateChange && window->isMinimized()) {
            QMetaObject::invokeMethod(
                window,
                [window] {
                    if (window->isVisible() && window->isMinimized()) {
                        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                        window->activateWindow();
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void keepUpWithoutMinimizeBox(QWidget *window)
{
    window->installEventFilter(new ComeBack(window));
}

} // namespace platform

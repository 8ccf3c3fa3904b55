// The windows fitted to a new scale of the screen before they are drawn at
// it.
#include "wholewindowsatscalechanges.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// One window kept whole at a new scale: it keeps its place and size in the
// toolkit's units, which the window system's window no longer has.
void fitWindowToScale(QWidget *widget)
{
    QWindow *window = widget->windowHandle();
    if (!window || window->geometry() == widget->geometry())
        return;
    window->setGeometry(widget->geometry());
    // What the window shows was drawn at the old scale, into as many
    // pixels as the old size had (the toolkit makes them anew only for a
    // new size in its units): drawn again whole into new ones.
    if (QBackingStore *pixels = widget->backingStore())
        pixels->resize(widget->size());
    widget->update();
    // A message box shows its sign from a picture made at the scale of the
    // time, and makes it again at a new font: told of one, it makes it at
    // the new scale, as a box opened now has it. (A theme such as qt6ct may
    // have had it made again before the toolkit took the new scale.)
    if (qobject_cast<QMessageBox *>(widget)) {
        QEvent fontChange(QEvent::FontChange);
        QCoreApplication::sendEvent(widget, &fontChange);
    }
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
// Qt 6.8 keeps a screen's logical DPI at its baseline while it scales, and
// says a new one only when it changes: at a new Xft/DPI
// QScreen::logicalDotsPerInchChanged stays silent. It tells each window of
// its new pixel ratio instead, with QEvent::DevicePixelRatioChange (an
// event since 6.6), and the window draws itself at once. Seen before the
// window takes it, the window is fitted first, and that drawing is whole.
class DevicePixelRatioFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DevicePixelRatioChange && watched->isWindowType()) {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->windowHandle() == watched)
                    fitWindowToScale(widget);
            }
        }
        return false;
    }
};
#endif

} // namespace

void fitWindowsToScale()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        fitWindowToScale(widget);
}

void keepWindowsWholeAtScaleChanges(QGuiApplication &app)
{
    // Qt 6.4 says the new logical DPI. Queued: the toolkit has taken the new
    // scale when it comes.
    const auto follow = [](QScreen *screen) {
        QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, screen,
                         [] { QMetaObject::invokeMethod(qApp, &fitWindowsToScale, Qt::QueuedConnection); });
    };
    for (QScreen *screen : QGuiApplication::screens())
        follow(screen);
    QObject::connect(&app, &QGuiApplication::screenAdded, &app, follow);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    app.installEventFilter(new DevicePixelRatioFollower(&app));
#endif
}

} // namespace platform

// Checking the toolkit's scale factors from the environment and dropping the
// ones the game cannot be drawn at; the windows kept whole when the screen's
// scale changes.
#include "scale.h"

#include <QApplication>
#include <QBackingStore>
#include <QByteArray>
#include <QByteArrayList>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include <cstdio>

namespace platform {

bool isUsableScaleFactor(const QByteArray &value)
{
    bool ok = false;
    const double factor = value.toDouble(&ok);
    // Written so that "nan" fails too.
    return ok && factor >= MinScaleFactor && factor <= MaxScaleFactor;
}

bool isUsableScreenScaleFactors(const QByteArray &value)
{
    bool any = false;
    for (const QByteArray &part : value.split(';')) {
        if (part.isEmpty())
            continue;
        const qsizetype equals = part.lastIndexOf('=');
        if (equals == 0 || !isUsableScaleFactor(part.mid(equals + 1)))
            return false;
        any = true;
    }
    return any;
}

void dropUnusableScaleFactors()
{
    const struct {
        const char *name;
        bool (*usable)(const QByteArray &);
    } variables[] = {
        {"QT_SCALE_FACTOR", isUsableScaleFactor},
        {"QT_SCREEN_SCALE_FACTORS", isUsableScreenScaleFactors},
    };
    for (const auto &variable : variables) {
        QByteArray value = qgetenv(variable.name);
        if (value.isEmpty() || variable.usable(value))
            continue;
        qunsetenv(variable.name);
        // One line, whatever the value holds.
        for (char &c : value) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                c = '?';
        }
        std::fprintf(stderr, "kvadrilo: масштаб %s=«%s» не принят: нужно число от %g до %g\n", variable.name,
                     value.constData(), MinScaleFactor, MaxScaleFactor);
    }
}

void keepFontsAtControlsDpi()
{
    // As the toolkit reads the switch: a number, and off when it is 0.
    bool number = false;
    const int scaling = qEnvironmentVariableIntValue("QT_ENABLE_HIGHDPI_SCALING", &number);
    if (number && scaling == 0 && !qEnvironmentVariableIsSet("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
}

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

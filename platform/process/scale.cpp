// Checking the toolkit's scale factors from the environment and dropping the
// ones the game cannot be drawn at; the windows kept whole when the screen's
// scale changes.
#include "scale.h"

#include <QApplication>
#include <QBackingStore>
#include <QByteArray>
#include <QByteArrayList>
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

void fitWindowsToScale()
{
    // The window keeps its place and size in the toolkit's units, which
    // the window system's window no longer has at the new scale.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        QWindow *window = widget->windowHandle();
        if (!window || window->geometry() == widget->geometry())
            continue;
        window->setGeometry(widget->geometry());
        // What the window shows was drawn at the old scale, into as many
        // pixels as the old size had (the toolkit makes them anew only for
        // a new size in its units): drawn again whole into new ones.
        if (QBackingStore *pixels = widget->backingStore())
            pixels->resize(widget->size());
        widget->update();
    }
}

void keepWindowsWholeAtScaleChanges(QGuiApplication &app)
{
    // Queued: the toolkit has taken the new scale when it comes.
    const auto follow = [](QScreen *screen) {
        QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, screen,
                         [] { QMetaObject::invokeMethod(qApp, &fitWindowsToScale, Qt::QueuedConnection); });
    };
    for (QScreen *screen : QGuiApplication::screens())
        follow(screen);
    QObject::connect(&app, &QGuiApplication::screenAdded, &app, follow);
}

} // namespace platform

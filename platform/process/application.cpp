// Setting up the application before its first window: names, icon, what
// assistive technology is told, fonts, the toolkit's Russian texts, and the
// heap trimmed after the first paint.
#include "application.h"

#include "appearance.h"
#include "window/accessibility.h"
#include "fonts.h"
#include "scale.h"
#include "process/identity.h"
#include "services/paths.h"
#include "window/form.h"
#include "services/services.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QTranslator>
#include <QWidget>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

namespace {

// The program's icon: the designed 16 and 32 pixel pictures, each also
// doubled pixel for pixel for screens at twice the density. They are drawn
// when asked for and not kept: the window system reads the icon once per
// window. The choice is the toolkit's for an icon of these four pixmaps: the
// density nearest the one asked for (the lower of two as near), then the
// smallest picture at least as large as the size asked for (else the
// largest), made smaller to fit but never larger.
class ProgramIconEngine : public QIconEngine {
public:
    QIconEngine *clone() const override { return new ProgramIconEngine; }
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        // The doubled 16 is as many pixels as the designed 32.
        if (sizesListedOnce())
            return {QSize(16, 16), QSize(32, 32), QSize(64, 64)};
        return {QSize(16, 16), QSize(32, 32), QSize(32, 32), QSize(64, 64)};
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return fitted(QSize(designedSide(size, 1), designedSide(size, 1)), size);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // The size comes in pixels of the screen from toolkits before 6.8, and
    // in the window's units, to be multiplied by the scale, since.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        return drawn(size * scale, mode, scale);
#else
        return drawn(size, mode, scale);
#endif
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, drawn(rect.size() * scale, mode, scale));
    }

private:
    // The picture for `size` in pixels of the screen, at `scale`.
    static QPixmap drawn(const QSize &size, QIcon::Mode mode, qreal scale)
    {
        const int ratio = scale > 1.5 ? 2 : 1;
        const int side = designedSide(size, ratio);
        QPixmap result = enlarged(picture(side == 16 ? QStringLiteral("lightbulb-16") : QStringLiteral("lightbulb-32")),
                                  ratio);
        const QSize fit = fitted(result.size(), size);
        if (fit != result.size())
            result = result.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, result, &option);
            if (!generated.isNull())
                result = generated;
        }
        return result;
    }

    // Whether the toolkit lists a size once however many of an icon's
    // pixmaps have it (6.8 does, 6.4 lists one for each): asked once of an
    // icon of two tiny pixmaps, one of them at twice the density.
    static bool sizesListedOnce()
    {
        static const bool once = [] {
            QPixmap doubled(2, 2);
            doubled.setDevicePixelRatio(2);
            QIcon icon;
            icon.addPixmap(QPixmap(2, 2));
            icon.addPixmap(doubled);
            return icon.availableSizes().size() == 1;
        }();
        return once;
    }

    // The designed side (16 or 32) of the picture chosen for `size` in
    // pixels of the screen, among the pictures at the given ratio.
    static int designedSide(const QSize &size, int ratio)
    {
        const int area = size.width() * size.height();
        return area <= 16 * 16 * ratio * ratio ? 16 : 32;
    }

    static QSize fitted(const QSize &picture, const QSize &size)
    {
        if (picture.width() <= size.width() && picture.height() <= size.height())
            return picture;
        return picture.scaled(size, Qt::KeepAspectRatio);
    }
};

// Start-up frees much of what it builds (the font lists, the plugins'
// metadata, the X server's replies) in pieces that the heap keeps; once the
// first window is painted, the whole free pages among them go back to the
// system. Once: the game allocates little afterwards.
class HeapTrimAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    malloc_trim(0);
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void setUpApplication(QApplication &app)
{
    app.installEventFilter(new HeapTrimAfterFirstPaint(&app));
    QCoreApplication::setApplicationName(QStringLiteral("kvadrilo"));
    QCoreApplication::setApplicationVersion(QLatin1String(identity::Version));
    app.setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(new ProgramIconEngine));
    // The style keeps a picture of each control face it draws, to draw it
    // again faster: 10 KB for each push button. These windows are drawn
    // once and seldom again, so nothing of a kilobyte or more is kept; what
    // is drawn stays the same.
    QPixmapCache::setCacheLimit(0);
    setUpAccessibility();

    // The toolkit's default font, for the push and option buttons and the
    // message boxes alike: small enough that every caption shows whole at
    // its designed size. It and the style's own colours stay, whatever the
    // desktop's theme says.
    keepDesignedLook(app, QFont(QStringLiteral("Liberation Sans"), 8));
    keepWindowsWholeAtScaleChanges(app);

    // Bringing in faces reads the whole font database, which drawing the
    // first text would read anyway: queued, it comes after the first window
    // is mapped, still before its first paint.
    QMetaObject::invokeMethod(
        &app, [] { setUpFonts(dataDirectory() + QStringLiteral("/fonts")); }, Qt::QueuedConnection);

    // Nothing shows the toolkit's texts before the first events are handled.
    // Without a regular file of them (qt6-translations-l10n) they stay English.
    QMetaObject::invokeMethod(
        &app,
        [] {
            static QTranslator qtTexts;
            const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
            if (isRegularFile(file) && qtTexts.load(file))
                QCoreApplication::installTranslator(&qtTexts);
        },
        Qt::QueuedConnection);
}

void endBeforeToolkitTeardown(int exitCode)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(exitCode);
}

} // namespace platform

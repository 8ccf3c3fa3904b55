// Setting up the application before its first window: names, icon, what
// assistive technology is told, fonts, the toolkit's Russian texts, and the
// heap trimmed after the first paint.
#include "application.h"

#include "fonts.h"
#include "mends/designediconateveryscale.h"
#include "mends/wholewindowsatscalechanges.h"
#include "mends/designedlookunderthemes.h"
#include "process/identity.h"
#include "services/paths.h"
#include "window/accessibility.h"
#include "window/controls.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLibraryInfo>
#include <QPixmapCache>
#include <QTranslator>
#include <QWidget>

#include <malloc.h>

namespace platform {

namespace {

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
    QApplication::setWindowIcon(designedIconAtEveryScale(
        [](int side, int ratio) { return enlarged(picture(QStringLiteral("lightbulb-%1").arg(side)), ratio); }));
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

} // namespace platform

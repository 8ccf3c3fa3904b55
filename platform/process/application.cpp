// Setting up the application before its first window: names, icon, what
// assistive technology is told, fonts and the toolkit's Russian texts.
#include "application.h"

#include "appearance.h"
#include "window/accessibility.h"
#include "fonts.h"
#include "process/identity.h"
#include "services/paths.h"
#include "window/form.h"
#include "services/services.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>
#include <QTranslator>

namespace platform {

namespace {

// The designed 16 and 32 pixel pictures, each also doubled pixel for pixel
// for screens at twice the density.
QIcon programIcon()
{
    QIcon icon;
    for (const char *name : {"lightbulb-16", "lightbulb-32"}) {
        const QPixmap designed = picture(QLatin1String(name));
        icon.addPixmap(designed);
        QPixmap doubled = designed.scaled(designed.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        doubled.setDevicePixelRatio(2);
        icon.addPixmap(doubled);
    }
    return icon;
}

} // namespace

void setUpApplication(QApplication &app)
{
    QCoreApplication::setApplicationName(QStringLiteral("kvadrilo"));
    QCoreApplication::setApplicationVersion(QLatin1String(identity::Version));
    app.setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(programIcon());
    setUpAccessibility();

    // The toolkit's default font, for the push and option buttons and the
    // message boxes alike: small enough that every caption shows whole at
    // its designed size. It and the style's own colours stay, whatever the
    // desktop's theme says.
    keepDesignedLook(app, QFont(QStringLiteral("Liberation Sans"), 8));

    // Bringing in faces reads the whole font database, which drawing the
    // first text would read anyway: queued, it comes after the first window
    // is mapped, still before its first paint.
    QMetaObject::invokeMethod(&app, [] { setUpFonts(dataDirectory() + QStringLiteral("/fonts")); },
                              Qt::QueuedConnection);

    // Nothing shows the toolkit's texts before the first events are handled.
    // Without a regular file of them (qt6-translations-l10n) they stay English.
    QMetaObject::invokeMethod(&app, [] {
        static QTranslator qtTexts;
        const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
        if (isRegularFile(file) && qtTexts.load(file))
            QCoreApplication::installTranslator(&qtTexts);
    }, Qt::QueuedConnection);
}

} // namespace platform

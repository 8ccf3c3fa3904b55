#include "fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace platform {

namespace {

// Registers the face in `path`, if it is one. It is read into memory, so a
// file changed while the program runs cannot hurt it.
void addFont(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        QFontDatabase::addApplicationFontFromData(file.readAll());
}

} // namespace

void setUpFonts(const QString &folder)
{
    for (const char *file : {"ComicRelief-Bold.ttf", "ComicRelief-Regular.ttf"})
        addFont(folder + u'/' + QLatin1String(file));
    // Qt tries the substitutes in turn only where the family itself is
    // missing. Without Comic Relief a plain sans comes nearer than the
    // script face that fontconfig may choose for a casual one.
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Relief"), QStringLiteral("Liberation Sans")});
}

} // namespace platform

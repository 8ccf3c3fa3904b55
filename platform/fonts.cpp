#include "fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace platform {

namespace {

// The family of the face in `path`, or an empty text if it is none. The face
// is read into memory, so a file changed while the program runs cannot hurt
// it.
QString addFont(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList families = QFontDatabase::applicationFontFamilies(
        QFontDatabase::addApplicationFontFromData(file.readAll()));
    return families.isEmpty() ? QString() : families.first();
}

} // namespace

void setUpFonts(const QString &folder)
{
    const QString comicRelief = QStringLiteral("Comic Relief");
    bool added = false;
    for (const char *file : {"ComicRelief-Bold.ttf", "ComicRelief-Regular.ttf"})
        added |= addFont(folder + u'/' + QLatin1String(file)) == comicRelief;
    // Qt draws a substitute only where the family itself is missing.
    if (added)
        QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), comicRelief);
}

} // namespace platform

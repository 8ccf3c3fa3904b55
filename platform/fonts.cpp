#include "fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QString>

namespace platform {

namespace {

const QString ComicSans = QStringLiteral("Comic Sans MS");
const QString ComicRelief = QStringLiteral("Comic Relief");
const QString TimesNewRoman = QStringLiteral("Times New Roman");
const QString LiberationSerif = QStringLiteral("Liberation Serif");

// The family of the face in `path`, or an empty text if it is none. The face
// is read from memory, so a file changed while the program runs cannot hurt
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
    // Asked before the program's own faces come in, which would clear the
    // answer from the font cache. Qt draws a missing family with the face
    // fontconfig puts in its place.
    if (!QFontDatabase::hasFamily(TimesNewRoman) && QFontInfo(QFont(TimesNewRoman)).family() != LiberationSerif)
        QFont::insertSubstitution(TimesNewRoman, LiberationSerif);

    // Qt draws a substitute only where the family itself is missing.
    bool comicRelief = false;
    for (const char *file : {"ComicRelief-Bold.ttf", "ComicRelief-Regular.ttf"})
        comicRelief |= addFont(folder + u'/' + QLatin1String(file)) == ComicRelief;
    if (comicRelief)
        QFont::insertSubstitution(ComicSans, ComicRelief);
}

} // namespace platform

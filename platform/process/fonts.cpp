// Bringing in the faces the program carries, and the substitutes for the
// designed fonts where a face is missing.
#include "fonts.h"

#include "services/paths.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace platform {

namespace {

// Registers the face in `path`, if it is one; whether it did. The toolkit
// reads the file as it needs its glyphs, mapped rather than copied into the
// program's memory. Only a regular file: opening a named pipe would wait
// for a writer.
bool addFont(const QString &path)
{
    return isRegularFile(path) && QFontDatabase::addApplicationFont(path) >= 0;
}

} // namespace

void setUpFonts(const QString &folder)
{
    // The labels are bold, and nothing else is drawn in Comic Sans MS: the
    // regular face, emboldened, comes in only in place of a bold one that
    // cannot be read.
    if (!addFont(folder + QStringLiteral("/ComicRelief-Bold.ttf")))
        addFont(folder + QStringLiteral("/ComicRelief-Regular.ttf"));
    // Qt tries the substitutes in turn only where the family itself is
    // missing. Without Comic Relief a plain sans comes nearer than the
    // script face that fontconfig may choose for a casual one.
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Relief"), QStringLiteral("Liberation Sans")});
}

} // namespace platform

#include "soundpath.h"

#include <QStringList>

namespace platform {

QString localSoundPath(const QString &windowsPath, const QString &dataDir)
{
#ifdef Q_OS_WIN
    Q_UNUSED(dataDir);
    return windowsPath;
#else
    const QString drive = QStringLiteral("C:\\");
    if (!windowsPath.startsWith(drive, Qt::CaseInsensitive))
        return QString();
    const QStringList parts = windowsPath.mid(drive.size()).split(u'\\');
    for (const QString &part : parts) {
        if (part.isEmpty() || part == u"." || part == u".." || part.contains(u'/'))
            return QString();
    }
    return dataDir + QStringLiteral("/drive_c/") + parts.join(u'/');
#endif
}

} // namespace platform

// The multimedia control's commands, and its file's place on this system.
#include "mediaplayer.h"

#include "services/paths.h"
#include "services/services.h"

#include <QStringList>

namespace platform {

MediaPlayer::MediaPlayer(SoundSystem &sound, const QString &fileName, QObject *parent)
    : QObject(parent)
    , m_sound(sound)
    , m_fileName(fileName)
{ }

void MediaPlayer::command(const QString &command)
{
    if (command == u"open")
        m_localFile = localSoundPath(m_fileName, dataDirectory());
    else if (command == u"play" && isOpen())
        m_sound.play(m_localFile);
}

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

// The multimedia control that plays the win sound, and where the Windows
// path of its file lies on this system.
#pragma once

#include <QObject>
#include <QString>

namespace platform {

class SoundSystem;

// A file name given as a Windows path, and the commands "open" (finds the
// file on this system) and "play" (hands it to the sound system, which plays
// it off the user-interface thread). Whatever fails is silent. A sound still
// playing when the control goes away plays to its end.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    MediaPlayer(SoundSystem &sound, const QString &fileName, QObject *parent);

    QString fileName() const { return m_fileName; }
    bool isOpen() const { return !m_localFile.isEmpty(); }
    void command(const QString &command);

private:
    SoundSystem &m_sound;
    QString m_fileName;
    QString m_localFile; // once opened
};

// On Windows the path as it stands. Elsewhere drive C: is the folder
// dataDir/drive_c and backslashes separate the folders. Empty when the path
// names another drive or a ".." or "." component, so it cannot reach outside.
QString localSoundPath(const QString &windowsPath, const QString &dataDir);

} // namespace platform

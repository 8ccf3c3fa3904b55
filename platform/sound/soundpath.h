// Where a sound file named by a Windows path lies on this system.
#pragma once

#include <QString>

namespace platform {

// On Windows the path as it stands. Elsewhere drive C: is the folder
// dataDir/drive_c and backslashes separate the folders. Empty when the path
// names another drive or a ".." or "." component, so it cannot reach outside.
QString localSoundPath(const QString &windowsPath, const QString &dataDir);

} // namespace platform

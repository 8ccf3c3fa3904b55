// The install layout, as seen from the running program.
#include "paths.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QString dataDirectory()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../share/kvadrilo"));
}

QString soundModulePath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" KVADRILO_MODULE_FROM_BIN));
}

} // namespace platform

// The install layout, as seen from the running program.
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace platform {

QString dataDirectory()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kvadrilo"));
}

QString soundModulePath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" KVADRILO_MODULE_FROM_BIN));
}

bool isRegularFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return true;
    if (info.exists())
        std::fprintf(stderr, "kvadrilo: пропущен «%s»: это не обычный файл\n", QFile::encodeName(path).constData());
    return false;
}

} // namespace platform

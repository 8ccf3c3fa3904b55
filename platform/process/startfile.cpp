#include "startfile.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>

namespace platform {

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

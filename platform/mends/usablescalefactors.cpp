// The scale factors of the environment checked, and the ones the game
// cannot be drawn at dropped, before the toolkit starts.
#include "usablescalefactors.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

#include <cstdio>

namespace platform {

bool isUsableScaleFactor(const QByteArray &value)
{
    bool ok = false;
    const double factor = value.toDouble(&ok);
    // Written so that "nan" fails too.
    return ok && factor >= MinScaleFactor && factor <= MaxScaleFactor;
}

bool isUsableScreenScaleFactors(const QByteArray &value)
{
    bool any = false;
    for (const QByteArray &part : value.split(';')) {
        if (part.isEmpty())
            continue;
        const qsizetype equals = part.lastIndexOf('=');
        if (equals == 0 || !isUsableScaleFactor(part.mid(equals + 1)))
            return false;
        any = true;
    }
    return any;
}

void dropUnusableScaleFactors()
{
    const struct {
        const char *name;
        bool (*usable)(const QByteArray &);
    } variables[] = {
        {"QT_SCALE_FACTOR", isUsableScaleFactor},
        {"QT_SCREEN_SCALE_FACTORS", isUsableScreenScaleFactors},
    };
    for (const auto &variable : variables) {
        QByteArray value = qgetenv(variable.name);
        if (value.isEmpty() || variable.usable(value))
            continue;
        qunsetenv(variable.name);
        // One line, whatever the value holds.
        for (char &c : value) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                c = '?';
        }
        std::fprintf(stderr, "kvadrilo: масштаб %s=«%s» не принят: нужно число от %g до %g\n", variable.name,
                     value.constData(), MinScaleFactor, MaxScaleFactor);
    }
}

} // namespace platform

// The sound player, as a module that the game loads at its first win: the
// toolkit's multimedia libraries and the sound server's client then cost
// nothing at start-up.
#include "services.h"

#include <QCoreApplication>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

// A sound effect that outlives its device while it still loads or plays,
// so a sound cut short by the window going away plays to its end. It then
// belongs to the application, and goes when it has finished, has failed,
// or at the latest after MaxLength.
class EffectDevice : public platform::SoundDevice {
public:
    explicit EffectDevice(const QString &file)
        : m_effect(new QSoundEffect)
    {
        m_effect->setSource(QUrl::fromLocalFile(file));
    }
    ~EffectDevice() override
    {
        QSoundEffect *effect = m_effect;
        if (!effect->isPlaying() && effect->status() != QSoundEffect::Loading) {
            delete effect;
            return;
        }
        effect->setParent(QCoreApplication::instance());
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
            if (!effect->isPlaying())
                effect->deleteLater();
        });
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
            if (effect->status() == QSoundEffect::Error)
                effect->deleteLater();
        });
        QTimer::singleShot(MaxLength, effect, &QObject::deleteLater);
    }
    void play() override { m_effect->play(); }

private:
    static constexpr int MaxLength = 10000; // ms

    QSoundEffect *m_effect;
};

} // namespace

extern "C" Q_DECL_EXPORT platform::SoundDevice *kvadrilo_open_effect(const QString &file)
{
    return new EffectDevice(file);
}

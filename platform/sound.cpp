#include "sound.h"

#include "wavfile.h"

#include <QCoreApplication>
#include <QLibrary>

namespace platform {

namespace {

// A file that the toolkit's loader would never finish is not handed to it.
class EffectSoundSystem : public SoundSystem {
public:
    std::unique_ptr<SoundDevice> open(const QString &localFile) override
    {
        if (!isCompleteWav(localFile) || !loadModule())
            return nullptr;
        return std::unique_ptr<SoundDevice>(m_openEffect(localFile));
    }

private:
    using OpenEffect = SoundDevice *(*)(const QString &file);

    bool loadModule()
    {
        if (!m_triedModule) {
            m_triedModule = true;
            QLibrary module(QCoreApplication::applicationDirPath()
                            + QStringLiteral("/" KVADRILO_MODULE_FROM_BIN "/kvadrilo-sound"));
            m_openEffect = reinterpret_cast<OpenEffect>(module.resolve("kvadrilo_open_effect"));
        }
        return m_openEffect != nullptr;
    }

    bool m_triedModule = false;
    OpenEffect m_openEffect = nullptr;
};

} // namespace

std::unique_ptr<SoundSystem> makeSoundSystem()
{
    return std::make_unique<EffectSoundSystem>();
}

} // namespace platform

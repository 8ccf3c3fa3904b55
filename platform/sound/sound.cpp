// The sound thread, and the program's end once it runs.
#include "sound.h"

#include "wavfile.h"

#include "services/paths.h"

#include <QLibrary>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

bool soundStarted = false;

// The object whose queue the sound thread works through. The thread starts
// at the first sound and is never ended or waited for: its work may block
// for as long as the sound server likes.
QObject *soundThread()
{
    static QObject *const worker = [] {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("sound"));
        auto *object = new QObject;
        object->moveToThread(thread);
        thread->start();
        soundStarted = true;
        return object;
    }();
    return worker;
}

// On the sound thread: the module is loaded at the first file that passes
// the check, so a missing or broken sound costs nothing.
void playOnSoundThread(const QString &module, const QString &file)
{
    using Play = void (*)(const PcmSound &sound);
    const std::optional<PcmSound> sound = readPlayableWav(file);
    if (!sound)
        return;
    static const Play play = reinterpret_cast<Play>(QLibrary(module).resolve("kvadrilo_play"));
    if (play)
        play(*sound);
}

class ThreadSoundSystem : public SoundSystem {
public:
    void play(const QString &localFile) override
    {
        QMetaObject::invokeMethod(
            soundThread(), [module = m_module, localFile] { playOnSoundThread(module, localFile); },
            Qt::QueuedConnection);
    }

private:
    const QString m_module = soundModulePath();
};

} // namespace

std::unique_ptr<SoundSystem> makeSoundSystem()
{
    return std::make_unique<ThreadSoundSystem>();
}

void exitIfSoundStarted(int exitCode)
{
    if (!soundStarted)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

} // namespace platform

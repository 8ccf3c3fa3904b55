#include "sound.h"

#include "wavfile.h"

#include "services/paths.h"

#include <QLibrary>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

std::atomic<bool> soundStarted{false};

// The object that runs the sound thread's work. The thread starts at the
// first sound and is never ended or waited for: its work may block for as
// long as the sound server likes.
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

class QueuedDevice : public SoundDevice {
public:
    QueuedDevice(const QString &module, const QString &file)
        : m_module(module)
        , m_file(file)
    {
    }
    void play() override
    {
        QMetaObject::invokeMethod(
            soundThread(), [module = m_module, file = m_file] { playOnSoundThread(module, file); },
            Qt::QueuedConnection);
    }

private:
    QString m_module;
    QString m_file;
};

// Opening only names the file; "play" hands it to the sound thread, which
// checks it and plays it there. A device that goes away leaves its sound
// playing to the end.
class ThreadSoundSystem : public SoundSystem {
public:
    std::unique_ptr<SoundDevice> open(const QString &localFile) override
    {
        return std::make_unique<QueuedDevice>(m_module, localFile);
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

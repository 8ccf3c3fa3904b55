// The sound thread, the checks that it makes before it loads the sound
// module, and the program's end once it runs.
#include "sound.h"

#include "wavfile.h"

#include "mends/roomforthewinmessage.h"
#include "services/paths.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLibrary>
#include <QThread>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace platform {

namespace {

bool soundStarted = false;

void endAtOnce(int status, void *)
{
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
}

// Made on the user-interface thread as the sound thread starts. There the
// toolkit ends the program with exit() when the display goes, and exit()
// would destroy the static objects, the sound server client's among them,
// while the sound thread still uses them. But exit() destroys the calling
// thread's thread_local objects first, and only then runs the exit handlers
// and static destructors, the last registered first: the handler registered
// here runs before all of them and ends the process with exit()'s status.
struct EndAtOnceOnExit {
    ~EndAtOnceOnExit() { on_exit(endAtOnce, nullptr); }
};

// The object whose queue the sound thread works through. The thread starts
// at the first sound and is never ended or waited for: its work may block
// for as long as the sound server likes. Null while the thread cannot start
// (no memory for its stack); it is tried again at the next sound.
QObject *soundThread()
{
    static QThread *const thread = [] {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("sound"));
        return thread;
    }();
    static QObject *const worker = [] {
        auto *object = new QObject;
        object->moveToThread(thread);
        return object;
    }();
    if (!thread->isRunning()) {
        thread_local EndAtOnceOnExit endAtOnceOnExit;
        (void)endAtOnceOnExit;
        thread->start();
        if (!thread->isRunning())
            return nullptr;
        soundStarted = true;
    }
    return worker;
}

// A win sound belongs to its win: one that has not started playing (the
// server connected and the stream open) this long after the win is
// dropped, not played late, as when the server was stopped and comes back.
constexpr qint64 WinSoundStartsWithin = 1000; // ms

using Play = void (*)(const PcmSound &sound, qint64 startWithin);

// The module's entry point, loaded at the first sound that passes the check
// (a missing or broken sound costs nothing), and while it fails to load,
// again at the next one. On the sound thread only.
Play modulePlay(const QString &module)
{
    static Play play = nullptr;
    if (!play && roomForSoundModule() && isRegularFile(module))
        play = reinterpret_cast<Play>(QLibrary(module).resolve("kvadrilo_play"));
    return play;
}

// A failure here, memory that runs out while the file is read or played
// among others, leaves the sound silent; so does a sound whose time to
// start has passed, waiting behind one that the server held up.
void playOnSoundThread(const QString &module, const QString &file, const QDeadlineTimer &startBy)
{
    try {
        if (startBy.hasExpired() || !roomForSound(QFileInfo(file).size()))
            return;
        const std::optional<PcmSound> sound = readPlayableWav(file);
        if (!sound)
            return;
        const Play play = modulePlay(module);
        if (play && !startBy.hasExpired())
            play(*sound, startBy.remainingTime());
    } catch (...) {
    }
}

class ThreadSoundSystem : public SoundSystem {
public:
    void play(const QString &localFile) override
    {
        // A failure here (no memory for the thread or the call it is sent)
        // leaves the sound silent and the game going.
        try {
            if (!soundStarted && !roomForSoundThread())
                return;
            const QDeadlineTimer startBy(WinSoundStartsWithin);
            if (QObject *thread = soundThread()) {
                QMetaObject::invokeMethod(
                    thread, [module = m_module, localFile, startBy] { playOnSoundThread(module, localFile, startBy); },
                    Qt::QueuedConnection);
            }
        } catch (...) {
        }
    }

private:
    const QString m_module = soundModulePath();
};

// How the game shows in the sound server's mixer. The toolkit names its
// connection itself, so each is set through PULSE_PROP_OVERRIDE_<key>. The
// role is "game": the win sound is part of the game's play, while "event"
// would file it with the desktop's alerts and give it their stored volume.
const char *const SoundServerNames[][2] = {
    {"application.name", "Квадрило"},
    {"application.icon_name", "kvadrilo"},
    {"media.role", "game"},
};

// Whether the environment gives libpulse a value for key, in a variable of
// its own or in one of its lists (PULSE_PROP, PULSE_PROP_OVERRIDE).
bool userHasSet(const QByteArray &key)
{
    return qEnvironmentVariableIsSet(("PULSE_PROP_" + key).constData())
        || qEnvironmentVariableIsSet(("PULSE_PROP_OVERRIDE_" + key).constData()) || qgetenv("PULSE_PROP").contains(key)
        || qgetenv("PULSE_PROP_OVERRIDE").contains(key);
}

} // namespace

std::unique_ptr<SoundSystem> makeSoundSystem()
{
    return std::make_unique<ThreadSoundSystem>();
}

void nameGameToSoundServer()
{
    for (const auto &name : SoundServerNames) {
        if (!userHasSet(name[0]))
            qputenv(("PULSE_PROP_OVERRIDE_" + QByteArray(name[0])).constData(), name[1]);
    }
}

void exitIfSoundStarted(int exitCode)
{
    if (soundStarted)
        endAtOnce(exitCode, nullptr);
}

} // namespace platform

// The real services, for the program itself: the system's clock, a Mersenne
// twister and the program's end, assembled with the message boxes, the
// sound thread and the event loop's timers.
#include "systemservices.h"

#include "sound/sound.h"
#include "window/messagebox.h"
#include "window/timer.h"

#include <QApplication>
#include <QTime>
#include <QWidget>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

namespace platform {

namespace {

class SystemClock : public Clock {
public:
    float secondsSinceMidnight() override
    {
        return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
    }
};

// The engine's 5 KB of state are made at the first use: the first Play.
class MersenneRandom : public Random {
public:
    void seed(float seed) override
    {
        std::uint32_t bits;
        std::memcpy(&bits, &seed, sizeof bits);
        engine().seed(bits);
    }
    double next() override
    {
        // 32 random bits over 2^32: always below 1.
        return static_cast<double>(engine()()) / 4294967296.0;
    }

private:
    std::mt19937 &engine()
    {
        if (!m_engine)
            m_engine = std::make_unique<std::mt19937>();
        return *m_engine;
    }

    std::unique_ptr<std::mt19937> m_engine;
};

class QtProgramEnd : public ProgramEnd {
public:
    void end(int exitCode) override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        QCoreApplication::exit(exitCode);
    }
};

} // namespace

struct SystemServices::Parts {
    SystemClock clock;
    MersenneRandom random;
    QtMessageBoxes messageBoxes;
    std::unique_ptr<SoundSystem> sound = makeSoundSystem();
    QtProgramEnd programEnd;
    EventLoopTimers timers;
};

SystemServices::SystemServices()
    : m_parts(std::make_unique<Parts>())
    , m_services(std::make_unique<Services>(Services{m_parts->clock, m_parts->random, m_parts->messageBoxes,
                                                     *m_parts->sound, m_parts->programEnd, m_parts->timers}))
{ }

SystemServices::~SystemServices() = default;

} // namespace platform

#include "systemservices.h"

#include "sound/sound.h"
#include "window/timer.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTime>
#include <QTimerEvent>
#include <QWidget>

#include <cstdint>
#include <cstring>
#include <random>
#include <unordered_map>

namespace platform {

namespace {

class SystemClock : public Clock {
public:
    float secondsSinceMidnight() override
    {
        return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
    }
};

class MersenneRandom : public Random {
public:
    void seed(float seed) override
    {
        std::uint32_t bits;
        std::memcpy(&bits, &seed, sizeof bits);
        m_engine.seed(bits);
    }
    double next() override
    {
        // 32 random bits over 2^32: always below 1.
        return static_cast<double>(m_engine()) / 4294967296.0;
    }

private:
    std::mt19937 m_engine;
};

class QtMessageBoxes : public MessageBoxes {
public:
    void show(QWidget *parent, const QString &text, MessageStyle style, const QString &title) override
    {
        const QMessageBox::Icon icon = style == Information ? QMessageBox::Information : QMessageBox::NoIcon;
        QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
        QAbstractButton *ok = box.button(QMessageBox::Ok);
        ok->setText(QStringLiteral("ОК"));
        ok->setIcon(QIcon());
        box.exec();
    }
};

// Each timer's next tick is a one-shot timer of the event loop.
class EventLoopTimers : public QObject, public TimerDriver {
public:
    void tickIn(Timer &timer, int ms) override
    {
        cancel(timer);
        const int id = startTimer(ms, Qt::PreciseTimer);
        m_ids.emplace(&timer, id);
        m_timers.emplace(id, &timer);
    }
    void cancel(Timer &timer) override
    {
        const auto found = m_ids.find(&timer);
        if (found == m_ids.end())
            return;
        killTimer(found->second);
        m_timers.erase(found->second);
        m_ids.erase(found);
    }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        const auto found = m_timers.find(event->timerId());
        if (found == m_timers.end())
            return;
        Timer *timer = found->second;
        cancel(*timer);
        timer->tick();
    }

private:
    std::unordered_map<Timer *, int> m_ids;
    std::unordered_map<int, Timer *> m_timers;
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
    , m_services(std::make_unique<Services>(Services{m_parts->clock, m_parts->random,
                                                     m_parts->messageBoxes, *m_parts->sound,
                                                     m_parts->programEnd, m_parts->timers}))
{
}

SystemServices::~SystemServices() = default;

} // namespace platform

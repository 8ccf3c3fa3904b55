// The timers of the game's windows, ticking on a grid of their interval.
#pragma once

#include "services/services.h"

#include <QElapsedTimer>
#include <QObject>

#include <unordered_map>

namespace platform {

class ModalGuard;

// A timer: elapsed() every interval() ms while enabled and the interval is
// above 0, on a grid that starts when it starts ticking. A tick that falls
// due while a message box is open, or after the program has ended, is
// dropped. A timer that sleeps while unchanged skips the ticks after one in
// which nothing it watches changed, until wake() says something did: it
// then ticks at the next point of its grid. What it watches is for its
// window to connect to wake() (Form::build: each push button's new caption).
// Switched on again, or given a new interval, a timer starts a new grid and
// is awake.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(ModalGuard &guard, TimerDriver &driver, QObject *parent);
    ~Timer() override;

    void setInterval(int ms);
    void setEnabled(bool enabled);
    int interval() const { return m_interval; }
    bool isEnabled() const { return m_enabled; }
    bool isTicking() const { return m_enabled && m_interval > 0; }

    void setSleepsWhileUnchanged(bool sleeps) { m_sleepsWhileUnchanged = sleeps; }
    bool sleepsWhileUnchanged() const { return m_sleepsWhileUnchanged; }
    bool isAsleep() const { return m_asleep; }
    // Something the timer watches has changed.
    void wake();

    // Delivers one tick, as the driver does when the interval has passed; a
    // sleeping timer has no tick to deliver.
    void tick();

signals:
    void elapsed();

private:
    void reschedule();

    ModalGuard &m_guard;
    TimerDriver &m_driver;
    qint64 m_gridStart = 0; // on the driver's clock
    int m_interval = 0;
    bool m_enabled = false;
    bool m_sleepsWhileUnchanged = false;
    bool m_asleep = false;
    bool m_changed = false;
};

// The event loop's driver of the timers: each timer's next tick is a
// one-shot timer of the event loop; the clock is the system's monotonic one.
class EventLoopTimers : public QObject, public TimerDriver {
public:
    EventLoopTimers() { m_clock.start(); }
    qint64 now() const override { return m_clock.elapsed(); }
    void tickIn(Timer &timer, int ms) override;
    void cancel(Timer &timer) override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QElapsedTimer m_clock;
    std::unordered_map<Timer *, int> m_ids;
    std::unordered_map<int, Timer *> m_timers;
};

} // namespace platform

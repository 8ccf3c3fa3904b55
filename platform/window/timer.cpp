// Timers on a grid of their interval, asking the guard before each tick.
#include "timer.h"

#include "services/modalguard.h"
#include "services/services.h"

#include <QTimerEvent>

namespace platform {

Timer::Timer(ModalGuard &guard, TimerDriver &driver, QObject *parent)
    : QObject(parent)
    , m_guard(guard)
    , m_driver(driver)
{ }

Timer::~Timer()
{
    m_driver.cancel(*this);
}

void Timer::setInterval(int ms)
{
    m_interval = ms;
    m_gridStart = m_driver.now();
    m_asleep = false;
    reschedule();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled && !m_enabled) {
        m_gridStart = m_driver.now();
        m_asleep = false;
    }
    m_enabled = enabled;
    reschedule();
}

void Timer::wake()
{
    m_changed = true;
    if (m_asleep) {
        m_asleep = false;
        reschedule();
    }
}

void Timer::tick()
{
    if (!isTicking() || m_asleep)
        return;
    if (m_guard.letsTimersTick()) {
        m_changed = false;
        emit elapsed();
        // Nothing that this tick looked at changed, so the next one could
        // only see the same.
        if (m_sleepsWhileUnchanged && !m_changed)
            m_asleep = true;
    }
    reschedule();
}

void Timer::reschedule()
{
    if (!isTicking() || m_asleep || m_guard.hasEnded()) {
        m_driver.cancel(*this);
        return;
    }
    // The next point of the grid, however late this tick came.
    const int late = int((m_driver.now() - m_gridStart) % m_interval);
    m_driver.tickIn(*this, m_interval - late);
}

void EventLoopTimers::tickIn(Timer &timer, int ms)
{
    cancel(timer);
    const int id = startTimer(ms, Qt::PreciseTimer);
    m_ids.emplace(&timer, id);
    m_timers.emplace(id, &timer);
}

void EventLoopTimers::cancel(Timer &timer)
{
    const auto found = m_ids.find(&timer);
    if (found == m_ids.end())
        return;
    killTimer(found->second);
    m_timers.erase(found->second);
    m_ids.erase(found);
}

void EventLoopTimers::timerEvent(QTimerEvent *event)
{
    const auto found = m_timers.find(event->timerId());
    if (found == m_timers.end())
        return;
    Timer *timer = found->second;
    cancel(*timer);
    timer->tick();
}

} // namespace platform

// What the game takes from its surroundings besides windows: the time of day,
// random numbers, message boxes, sound, the timers' clock and the program's
// end. Each is a small interface, so tests can put fakes in place of the
// real ones.
#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace platform {

class Timer;

class Clock {
public:
    virtual ~Clock() = default;
    virtual float secondsSinceMidnight() = 0;
};

class Random {
public:
    virtual ~Random() = default;
    virtual void seed(float seed) = 0;
    virtual double next() = 0; // uniform, 0 <= value < 1
};

// The sign a message box shows beside its text: every box of the program
// shows the information sign.
enum class MessageIcon { Information };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Modal: returns when the player has closed the box.
    virtual void show(QWidget *parent, const QString &text, MessageIcon icon, const QString &title) = 0;
};

// Plays sound files off the user-interface thread.
class SoundSystem {
public:
    virtual ~SoundSystem() = default;
    // Starts playing a local file and returns at once; a file that cannot
    // be played is silent.
    virtual void play(const QString &localFile) = 0;
};

class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void end(int exitCode) = 0;
};

// What makes timers tick, and the clock their grids are laid on: the event
// loop and a monotonic clock in the program, the test itself in tests (which
// sets the time and then calls Timer::tick()).
class TimerDriver {
public:
    virtual ~TimerDriver() = default;
    // Milliseconds on a clock that never goes back.
    virtual qint64 now() const = 0;
    // Ticks `timer` once, `ms` (> 0) from now, in place of what was asked
    // for it before.
    virtual void tickIn(Timer &timer, int ms) = 0;
    // No tick comes for `timer` until the next tickIn().
    virtual void cancel(Timer &timer) = 0;
};

struct Services {
    Clock &clock;
    Random &random;
    MessageBoxes &messageBoxes;
    SoundSystem &sound;
    ProgramEnd &programEnd;
    TimerDriver &timers;
};

} // namespace platform

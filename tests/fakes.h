// Fakes for the platform services, so the windows can be driven offscreen
// without waiting, without modal boxes blocking and without ending the test.
#pragma once

#include "forms.h"
#include "gametimedialog.h"
#include "layouts.h"
#include "mainwindow.h"
#include "process/systemservices.h"
#include "services/paths.h"
#include "services/services.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

struct FakeClock : platform::Clock {
    float now = 43210.25f;
    float secondsSinceMidnight() override { return now; }
};

struct FakeRandom : platform::Random {
    std::vector<float> seeds;
    double value = 0.0;
    void seed(float seed) override { seeds.push_back(seed); }
    double next() override { return value; }
};

// Everything the program asked of its surroundings, in order.
struct Log {
    QStringList entries;
};

struct FakeMessageBoxes : platform::MessageBoxes {
    struct Shown {
        QWidget *parent;
        QString text;
        platform::MessageIcon icon;
        QString title;
    };
    explicit FakeMessageBoxes(Log &log)
        : log(log)
    { }
    Log &log;
    std::vector<Shown> shown;
    std::function<void()> whileOpen; // runs while the box is open
    void show(QWidget *parent, const QString &text, platform::MessageIcon icon, const QString &title) override
    {
        shown.push_back({parent, text, icon, title});
        log.entries << QStringLiteral("message: ") + text;
        if (whileOpen)
            whileOpen();
        log.entries << QStringLiteral("message closed");
    }
};

struct FakeSound : platform::SoundSystem {
    explicit FakeSound(Log &log)
        : log(log)
    { }
    Log &log;
    QStringList played; // the files, in order
    void play(const QString &localFile) override
    {
        log.entries << QStringLiteral("play");
        played << localFile;
    }
};

struct FakeProgramEnd : platform::ProgramEnd {
    std::vector<int> exitCodes;
    void end(int exitCode) override { exitCodes.push_back(exitCode); }
};

// Timers driven by the test: it sets the clock and calls Timer::tick() when
// an interval has passed. What each timer asked for is kept, so a test can
// see whether a tick would come, and when.
struct HandTimers : platform::TimerDriver {
    qint64 time = 0;                      // ms, the test's own clock
    std::map<platform::Timer *, int> due; // ms from the last request
    qint64 now() const override { return time; }
    void tickIn(platform::Timer &timer, int ms) override { due[&timer] = ms; }
    void cancel(platform::Timer &timer) override { due.erase(&timer); }
    bool isDue(platform::Timer *timer) const { return due.count(timer) != 0; }
};

// The program as main() builds it, with fakes in place of the real services.
struct Game {
    Log log;
    FakeClock clock;
    FakeRandom random;
    FakeMessageBoxes messageBoxes{log};
    FakeSound sound{log};
    FakeProgramEnd programEnd;
    HandTimers timers;
    platform::Services services;
    ui::Forms forms{services};

    // The window shown and its first events handled, as the event loop
    // would before the player can do anything. The message boxes are the
    // fake ones unless others are given.
    explicit Game(platform::MessageBoxes *boxes = nullptr, platform::Loading loading = platform::Loading::ToShowLater)
        : services{clock, random, boxes ? *boxes : messageBoxes, sound, programEnd, timers}
    {
        forms.form1(loading).show();
        QCoreApplication::processEvents();
    }
    ~Game() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ui::MainWindow &form1() { return forms.form1(); }

    // The board as sixteen tokens row by row, "_" for a blank cell.
    QString board()
    {
        QStringList cells;
        for (int cell = 1; cell <= 16; ++cell) {
            const QString text = form1().tile(cell)->text();
            cells << (text.isEmpty() ? QStringLiteral("_") : text);
        }
        return cells.join(u' ');
    }

    // Lays out the board and lets the window draw it, as the player would
    // see it.
    void setBoard(const QString &tokens)
    {
        const QStringList cells = tokens.split(u' ');
        for (int cell = 1; cell <= 16; ++cell) {
            const QString &token = cells.at(cell - 1);
            form1().tile(cell)->setText(token == u"_" ? QString() : token);
        }
        draw();
    }

    // Handles the events that wait, as the event loop would between two
    // inputs of the player: the windows draw what changed.
    void draw() { QCoreApplication::processEvents(); }

    bool ended() const { return !programEnd.exitCodes.empty(); }
};

// The program with the toolkit's message boxes, as main() builds it; the
// rest of its services faked.
struct RealServices {
    platform::SystemServices system;
};
struct GameWithRealMessageBoxes : RealServices, Game {
    GameWithRealMessageBoxes()
        : Game(&system.services().messageBoxes)
    { }
};

// Where the game looks for its win sound: drive C: is its data folder's
// drive_c.
inline QString winSoundFile()
{
    return platform::dataDirectory() + QStringLiteral("/drive_c/Program Files/Plus!/THEMES/Бейсбол - восклицание.wav");
}

// How many pixels of the control, drawn, are exactly this colour.
inline int pixelsIn(QWidget *control, const QColor &colour)
{
    const QImage image = control->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    }
    return count;
}

inline const QString SolvedBoard = QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 _");
inline const QString BlankBoard = QStringLiteral("_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _");

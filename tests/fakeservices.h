// Fakes for the platform services, so that windows can be driven offscreen
// without waiting, without modal boxes blocking and without ending the test:
// what a test of the platform's own windows needs, without the game's.
#pragma once

#include "services/modalguard.h"
#include "services/services.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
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

// The fakes above as the services, with the modal guard of their message
// boxes and end, for a window of the test's own. The message boxes are the
// fake ones unless others are given.
struct FakeServices {
    Log log;
    FakeClock clock;
    FakeRandom random;
    FakeMessageBoxes messageBoxes{log};
    FakeSound sound{log};
    FakeProgramEnd programEnd;
    HandTimers timers;
    platform::Services services;
    platform::ModalGuard guard{services.messageBoxes, programEnd};

    explicit FakeServices(platform::MessageBoxes *boxes = nullptr)
        : services{clock, random, boxes ? *boxes : messageBoxes, sound, programEnd, timers}
    { }
};

// The letters of `text` that the face `font` resolves to cannot draw: each
// would be drawn blank, or from another face.
inline QString lettersNotInFace(const QFont &font, const QString &text)
{
    const QRawFont face = QRawFont::fromFont(font);
    QString missing;
    for (const QChar letter : text) {
        const quint32 glyph = face.glyphIndexesForString(QString(letter)).value(0);
        if (!face.supportsCharacter(letter) || glyph == 0 || face.pathForGlyph(glyph).isEmpty())
            missing += letter;
    }
    return missing;
}

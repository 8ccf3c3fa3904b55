// The game's own work, in process and offscreen, with stand-in services (no
// real message box, sound or program end), for bench/run:
//  - a reset as the win handling does it: unload the main window, load and
//    show it anew, deferred deletes processed; and the same followed by the
//    event processing that comes after it (layout, paint);
//  - from the last move of a nearly solved board to the win message: the
//    click on the last tile, then Timer1's tick as the event loop delivers it
//    (the handler work), and, with real timers, the whole latency including
//    the 100 ms win poll;
//  - the process's private dirty memory after 10 and after 1,000 win/reset
//    cycles (and points between).
// Prints key=value lines.
//
//   kvadrilo-ingame [--cycles N] [--resets N] [--wins N] [--polls N]
#include "application.h"
#include "controls.h"
#include "forms.h"
#include "mainwindow.h"
#include "services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace platform;

namespace {

QElapsedTimer g_clock;

double nowMs()
{
    return g_clock.nsecsElapsed() / 1e6;
}

struct BenchClock : Clock {
    float secondsSinceMidnight() override { return 43210.25f; }
};

struct BenchRandom : Random {
    void seed(float) override {}
    double next() override { return 0.0; }
};

// Returns at once, as if the player closed the box that very moment.
struct BenchMessageBoxes : MessageBoxes {
    int shown = 0;
    double lastShownAt = 0;
    void show(QWidget *, const QString &, MessageStyle, const QString &) override
    {
        lastShownAt = nowMs();
        ++shown;
    }
};

struct BenchSound : SoundSystem {
    struct Device : SoundDevice {
        void play() override {}
    };
    int opened = 0;
    std::unique_ptr<SoundDevice> open(const QString &) override
    {
        ++opened;
        return std::make_unique<Device>();
    }
};

struct BenchProgramEnd : ProgramEnd {
    int ends = 0;
    void end(int) override { ++ends; }
};

// The program as main() builds it, with the stand-ins.
struct Program {
    explicit Program(bool timersTickByThemselves)
        : services{clock, random, boxes, sound, end,
                   timersTickByThemselves ? system.services().timers : handTimers}
    {
        forms.form1().show();
        QCoreApplication::processEvents();
    }
    ~Program()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    BenchClock clock;
    BenchRandom random;
    BenchMessageBoxes boxes;
    BenchSound sound;
    BenchProgramEnd end;
    struct HandTimers : TimerDriver {
        void tickIn(Timer &, int) override {}
        void cancel(Timer &) override {}
    } handTimers;
    SystemServices system;
    Services services;
    ui::Forms forms{services};

    ui::MainWindow &form1() { return forms.form1(); }

    // 1 to 14 in place, the blank at cell 15 and 15 at cell 16: one move to go.
    void setNearlySolved()
    {
        for (int cell = 1; cell <= 14; ++cell)
            form1().tile(cell)->setText(QString::number(cell));
        form1().tile(15)->setText(QString());
        form1().tile(16)->setText(QStringLiteral("15"));
    }
    void clickLastTile() { QTest::mouseClick(form1().tile(16), Qt::LeftButton); }
};

long privateDirtyKb(const char *field = "Private_Dirty:")
{
    QFile file(QStringLiteral("/proc/self/smaps_rollup"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key(field);
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return std::atol(line.constData() + key.size());
    }
    return -1;
}

struct Stats {
    double median, p10, p90, mean;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[std::min(v.size() - 1, std::size_t(q * (v.size() - 1) + 0.5))]; };
    double sum = 0;
    for (double x : v)
        sum += x;
    return {at(0.5), at(0.1), at(0.9), sum / v.size()};
}

void print(const char *name, const std::vector<double> &values)
{
    const Stats s = stats(values);
    std::printf("%s_median=%.4f\n%s_p10=%.4f\n%s_p90=%.4f\n%s_mean=%.4f\n%s_n=%zu\n", name, s.median,
                name, s.p10, name, s.p90, name, s.mean, name, values.size());
}

int argument(int argc, char **argv, const char *name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    }
    return fallback;
}

// One win and the reset after it, as the game goes through it.
void winCycle(Program &program)
{
    program.setNearlySolved();
    program.clickLastTile();
    program.form1().Timer1->tick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int cycles = argument(argc, argv, "--cycles", 1000);
    const int resets = argument(argc, argv, "--resets", 300);
    const int wins = argument(argc, argv, "--wins", 300);
    const int polls = argument(argc, argv, "--polls", 30);
    g_clock.start();

    QApplication app(argc, argv);
    setUpApplication(app);
    std::printf("qt_version=%s\n", qVersion());

    // Memory over win/reset cycles, first, in a process that has done
    // nothing else yet.
    {
        Program program(false);
        std::printf("private_dirty_kb_cycles_0=%ld\n", privateDirtyKb());
        for (int i = 1; i <= cycles; ++i) {
            winCycle(program);
            if (i == 10 || i == 100 || i == 500 || i == cycles || (i % 1000 == 0))
                std::printf("private_dirty_kb_cycles_%d=%ld\nrss_kb_cycles_%d=%ld\n", i,
                            privateDirtyKb(), i, privateDirtyKb("Rss:"));
        }
        if (program.boxes.shown != cycles || program.sound.opened != cycles)
            std::printf("warning=win cycles did not all reach the message\n");
        std::printf("cycles=%d\n", cycles);
        std::fflush(stdout);
    }

    // A reset: unload, load and show, deferred deletes processed.
    {
        Program program(false);
        std::vector<double> bare, withEvents;
        for (int i = 0; i < resets + 20; ++i) {
            QPointer<ui::MainWindow> old = &program.form1();
            const double t0 = nowMs();
            program.forms.unloadForm1();
            program.form1().show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const double t1 = nowMs();
            QCoreApplication::processEvents();
            const double t2 = nowMs();
            if (!old.isNull())
                std::printf("warning=the unloaded window was not deleted\n");
            if (i >= 20) {
                bare.push_back(t1 - t0);
                withEvents.push_back(t2 - t0);
            }
        }
        print("reset_ms", bare);
        print("reset_and_events_ms", withEvents);
        std::fflush(stdout);
    }

    // The last move to the win message, the tick delivered by hand.
    {
        Program program(false);
        std::vector<double> move, tickToMessage, clickToMessage, wholeTick;
        for (int i = 0; i < wins + 20; ++i) {
            program.setNearlySolved();
            QCoreApplication::processEvents();
            const int shownBefore = program.boxes.shown;
            const double t0 = nowMs();
            program.clickLastTile();
            const double t1 = nowMs();
            program.form1().Timer1->tick();
            const double t3 = nowMs();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            if (program.boxes.shown != shownBefore + 1) {
                std::printf("warning=the win message did not come\n");
                continue;
            }
            if (i >= 20) {
                move.push_back(t1 - t0);
                tickToMessage.push_back(program.boxes.lastShownAt - t1);
                clickToMessage.push_back(program.boxes.lastShownAt - t0);
                wholeTick.push_back(t3 - t1);
            }
        }
        print("last_move_ms", move);
        print("tick_to_message_ms", tickToMessage);
        print("click_to_message_ms", clickToMessage);
        print("win_tick_with_reset_ms", wholeTick);
        std::fflush(stdout);
    }

    // The same with real timers: the win poll's wait is in the latency.
    // Clicks fall at spread-out moments of the poll's period.
    {
        Program program(true);
        std::vector<double> latency;
        for (int i = 0; i < polls; ++i) {
            program.setNearlySolved();
            const double waitUntil = nowMs() + (i * 37) % 100;
            while (nowMs() < waitUntil)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const int shownBefore = program.boxes.shown;
            const double t0 = nowMs();
            program.clickLastTile();
            while (program.boxes.shown == shownBefore && nowMs() - t0 < 1000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (program.boxes.shown == shownBefore) {
                std::printf("warning=no win message within 1 s with real timers\n");
                continue;
            }
            latency.push_back(program.boxes.lastShownAt - t0);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (!latency.empty())
            print("click_to_message_polled_ms", latency);
    }
    return 0;
}

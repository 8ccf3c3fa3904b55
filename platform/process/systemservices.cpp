#include "systemservices.h"

#include "sound/sound.h"
#include "window/timer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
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

// A message box as the toolkit sizes it to its text, made wide enough for
// the window manager to show its whole title: the title in the title bar's
// font, bold as most window managers draw it, with room for three frame
// buttons on either side of it (a title centred in the bar needs as much
// room on the side of the window icon as on the side of the buttons). A
// button is taken as wide as the title bar is tall, about one and a half
// lines of the font.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    static int titleRoom(const QString &title)
    {
        QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        font.setBold(true);
        const QFontMetrics metrics(font);
        const int button = metrics.height() * 3 / 2;
        return metrics.horizontalAdvance(title) + 2 * 3 * button;
    }

protected:
    // The toolkit fixes the box's size to its text when it shows it and
    // again at each layout request.
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        widen();
    }
    bool event(QEvent *event) override
    {
        const bool done = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest)
            widen();
        return done;
    }

private:
    void widen()
    {
        const int room = titleRoom(windowTitle());
        if (width() >= room)
            return;
        // Still centred where the toolkit centred it over its window.
        if (!m_recentred) {
            m_recentred = true;
            move(x() - (room - width()) / 2, y());
        }
        setFixedSize(room, height());
    }

    bool m_recentred = false;
};

class QtMessageBoxes : public MessageBoxes {
public:
    void show(QWidget *parent, const QString &text, MessageStyle style, const QString &title) override
    {
        const QMessageBox::Icon icon = style == Information ? QMessageBox::Information : QMessageBox::NoIcon;
        MessageBox box(icon, title, text, QMessageBox::NoButton, parent);
        // A button of the box's own, not the toolkit's standard OK: the
        // caption "ОК" in Cyrillic letters, with no icon, that no change of
        // the toolkit's language puts back to "OK". Enter presses it, and
        // so does Esc, as it is the only button.
        box.setDefaultButton(box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole));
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

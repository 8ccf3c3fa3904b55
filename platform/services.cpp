#include "services.h"

#include "sound.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTime>
#include <QWidget>

#include <cstdint>
#include <cstring>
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
    void show(QWidget *parent, const QString &text, MessageStyle, const QString &title) override
    {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
        QAbstractButton *ok = box.button(QMessageBox::Ok);
        ok->setText(QStringLiteral("ОК"));
        ok->setIcon(QIcon());
        box.exec();
    }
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

void showMessage(Services &services, QWidget *parent, const QString &text, MessageStyle style,
                 const QString &title)
{
    ++services.openMessageBoxes;
    services.messageBoxes.show(parent, text, style, title);
    --services.openMessageBoxes;
}

void endProgram(Services &services, int exitCode)
{
    services.ended = true;
    services.programEnd.end(exitCode);
}

QString dataDirectory()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../share/kvadrilo"));
}

struct SystemServices::Parts {
    SystemClock clock;
    MersenneRandom random;
    QtMessageBoxes messageBoxes;
    std::unique_ptr<SoundSystem> sound = makeSoundSystem();
    QtProgramEnd programEnd;
};

SystemServices::SystemServices()
    : m_parts(std::make_unique<Parts>())
    , m_services(std::make_unique<Services>(Services{m_parts->clock, m_parts->random,
                                                     m_parts->messageBoxes, *m_parts->sound,
                                                     m_parts->programEnd}))
{
    m_services->dataDirectory = dataDirectory();
}

SystemServices::~SystemServices() = default;

} // namespace platform

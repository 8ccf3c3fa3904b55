// The sound player, as a module that the game loads at its first win: the
// toolkit's multimedia libraries and the sound server's client then cost
// nothing at start-up. Called on the game's sound thread only, which catches
// what it throws.
#include "wavfile.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QHash>
#include <QMediaDevices>
#include <QTimer>

namespace {

constexpr int FeedInterval = 20; // ms
// After the last byte written has left the stream's buffer: time for the
// server's own latency.
constexpr int EndMargin = 500; // ms

// One sound output, fed from memory by a timer, and stopped once what it
// holds has played; the sound's data is let go then.
//
// The toolkit's PulseAudio output has its state set by the sound server's
// thread (its underflow and drain callbacks) with no lock against the
// closing of its stream. A drain that completes just after the stream was
// closed sets a closed output going again, with no stream. Fed by the
// toolkit's sound effect, such an output then calls the server with the
// stream that is gone from a feed call it had queued, and libpulse aborts;
// a slow player thread makes the drain at the end of a sound, and with it
// the race, likely. Here the output is written to only by this player,
// between its own start and stop, so a closed output is never touched, and
// an output is never deleted, since a late callback may still reach it.
class Player {
public:
    explicit Player(const QAudioFormat &format)
        : m_sink(format)
    {
        // A failure in the event loop (memory that runs out) ends this
        // sound, never the program.
        m_feed.callOnTimeout([this] {
            try {
                feed();
            } catch (...) {
                m_feed.stop();
            }
        });
        m_end.setSingleShot(true);
        m_end.callOnTimeout([this] {
            try {
                m_sink.stop();
            } catch (...) {
            }
            m_data = QByteArray();
        });
    }

    // False when there was no sound device to open.
    bool hasDevice() const { return m_sink.format().isValid(); }

    void play(const QByteArray &data)
    {
        m_feed.stop();
        m_end.stop();
        m_sink.stop();
        m_data = data;
        m_written = 0;
        m_output = m_sink.start();
        if (m_output) {
            feed();
            m_feed.start(FeedInterval);
        }
    }

private:
    void feed()
    {
        if (m_sink.state() == QAudio::StoppedState) {
            m_feed.stop();
            return;
        }
        const qint64 room = qMin<qint64>(m_sink.bytesFree(), m_data.size() - m_written);
        if (room > 0) {
            const qint64 written = m_output->write(m_data.constData() + m_written, room);
            if (written <= 0) {
                m_feed.stop();
                m_sink.stop();
                return;
            }
            m_written += written;
        }
        if (m_written == m_data.size()) {
            m_feed.stop();
            const qint64 buffered = m_sink.format().durationForBytes(int(m_sink.bufferSize()));
            m_end.start(int(buffered / 1000) + EndMargin);
        }
    }

    QAudioSink m_sink;
    QTimer m_feed;
    QTimer m_end;
    QIODevice *m_output = nullptr;
    QByteArray m_data;
    qint64 m_written = 0;
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
QtMessageHandler g_previousHandler = nullptr;

void dropNoBackendNotice(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtWarningMsg || !message.startsWith(QLatin1String("No QtMultimedia backends found")))
        g_previousHandler(type, context, message);
}
#endif

// From Qt 6.8 on, the first sound output loads the toolkit's media back end,
// by default the FFmpeg one, which probes the machine's video decoders and
// encoders as it loads and writes what it found to the terminal, and the
// VDPAU library its failure with it. A sound output needs no back end: with
// none, the toolkit plays through the sound server itself, after a notice
// that it found no back end, which this drops. A back end that the user
// names is loaded as asked.
void startWithoutMediaBackend()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        return;
    qputenv("QT_MEDIA_BACKEND", "none");
    g_previousHandler = qInstallMessageHandler(dropNoBackendNotice);
    QMediaDevices::defaultAudioOutput(); // sets up the toolkit's media support, once a process
    qInstallMessageHandler(g_previousHandler);
    qunsetenv("QT_MEDIA_BACKEND");
#endif
}

} // namespace

// Starts playing the sound and returns; a sound of the same format still
// playing is cut short. One player per format lives as long as the process;
// one that found no sound device is made anew, so a sound server that comes
// back later is heard.
extern "C" Q_DECL_EXPORT void kvadrilo_play(const platform::PcmSound &sound)
{
    static auto *const players = [] {
        startWithoutMediaBackend();
        return new QHash<QString, Player *>;
    }();
    QAudioFormat format;
    format.setSampleRate(sound.rate);
    format.setChannelCount(sound.channels);
    format.setSampleFormat(sound.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    const QString key = QStringLiteral("%1/%2/%3").arg(sound.rate).arg(sound.channels).arg(sound.bits);
    Player *&player = (*players)[key];
    if (player && !player->hasDevice()) {
        delete player;
        player = nullptr;
    }
    if (!player)
        player = new Player(format);
    player->play(sound.data);
}

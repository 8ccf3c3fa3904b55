// The sound player, as a module that the game loads at its first win: the
// sound server's client library then costs nothing at start-up. Called on
// the game's sound thread only, which catches what it throws.
//
// Each sound has a connection of its own to the sound server (PulseAudio,
// or PipeWire's server for PulseAudio's clients), made for it and closed
// once it has played: a server that has gone and come back, however long
// it was away, is heard at the next sound, and between sounds the game
// holds nothing of the server's client but its code.
#include "wavfile.h"

#include <pulse/pulseaudio.h>

namespace {

// Beyond the sound's own length, how long the server has to play it out.
constexpr pa_usec_t EndMargin = 3 * PA_USEC_PER_SEC;

// One sound's way through the server: the connection, then the stream,
// written as the server asks for data, then drained. The main loop ends
// when the sound has played, when anything fails, or at the deadline.
class Playback {
public:
    Playback(pa_mainloop *loop, pa_context *context, const platform::PcmSound &sound, pa_usec_t startWithin)
        : m_loop(loop)
        , m_context(context)
        , m_sound(sound)
        , m_startWithin(startWithin)
    {
        m_format.format = sound.bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
        m_format.rate = uint32_t(sound.rate);
        m_format.channels = uint8_t(sound.channels);
    }

    ~Playback()
    {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        if (m_stream) {
            pa_stream_set_state_callback(m_stream, nullptr, nullptr);
            pa_stream_set_write_callback(m_stream, nullptr, nullptr);
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
        }
        if (m_deadline)
            pa_mainloop_get_api(m_loop)->time_free(m_deadline);
    }

    void run()
    {
        pa_context_set_state_callback(m_context, onContextState, this);
        // A game starts no sound server of its own.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return;
        m_deadline = pa_context_rttime_new(m_context, pa_rtclock_now() + m_startWithin, onDeadline, this);
        if (!m_deadline)
            return;
        pa_mainloop_run(m_loop, nullptr);
    }

private:
    void end() { pa_mainloop_quit(m_loop, 0); }

    static void onContextState(pa_context *context, void *self)
    {
        auto *playback = static_cast<Playback *>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            if (!playback->openStream())
                playback->end();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            playback->end();
            break;
        default:
            break;
        }
    }

    bool openStream()
    {
        m_stream = pa_stream_new(m_context, "Квадрило", &m_format, nullptr);
        if (!m_stream)
            return false;
        pa_stream_set_state_callback(m_stream, onStreamState, this);
        pa_stream_set_write_callback(m_stream, onWritable, this);
        return pa_stream_connect_playback(m_stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) == 0;
    }

    static void onStreamState(pa_stream *stream, void *self)
    {
        auto *playback = static_cast<Playback *>(self);
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY: {
            // The sound plays from here: the deadline moves to its end.
            const pa_usec_t length = pa_bytes_to_usec(uint64_t(playback->m_sound.data.size()), &playback->m_format);
            pa_context_rttime_restart(playback->m_context, playback->m_deadline, pa_rtclock_now() + length + EndMargin);
            break;
        }
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            playback->end();
            break;
        default:
            break;
        }
    }

    // Writes what the server asks for; once the whole sound is written,
    // waits for it to play out.
    static void onWritable(pa_stream *stream, size_t room, void *self)
    {
        auto *playback = static_cast<Playback *>(self);
        const QByteArray &data = playback->m_sound.data;
        if (playback->m_written == data.size())
            return;
        const size_t left = size_t(data.size() - playback->m_written);
        const size_t size = room < left ? room : left;
        if (pa_stream_write(stream, data.constData() + playback->m_written, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            playback->end();
            return;
        }
        playback->m_written += qsizetype(size);
        if (playback->m_written == data.size()) {
            pa_operation *drain = pa_stream_drain(stream, onDrained, playback);
            if (!drain) {
                playback->end();
                return;
            }
            pa_operation_unref(drain);
        }
    }

    static void onDrained(pa_stream *, int, void *self) { static_cast<Playback *>(self)->end(); }

    static void onDeadline(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *self)
    {
        static_cast<Playback *>(self)->end();
    }

    pa_mainloop *const m_loop;
    pa_context *const m_context;
    const platform::PcmSound &m_sound;
    const pa_usec_t m_startWithin;
    pa_sample_spec m_format{};
    pa_stream *m_stream = nullptr;
    pa_time_event *m_deadline = nullptr;
    qsizetype m_written = 0;
};

} // namespace

// Plays the sound whole and returns once it has played, or at once when no
// sound server takes it: without a server, or with one that has not taken
// the connection and opened the stream within startWithin milliseconds, or
// takes no data for longer than the sound's length and a margin, the sound
// is silent. The name, icon and role that the server shows come from the
// environment (see sound.h).
extern "C" Q_DECL_EXPORT void kvadrilo_play(const platform::PcmSound &sound, qint64 startWithin)
{
    pa_mainloop *loop = pa_mainloop_new();
    if (!loop)
        return;
    if (pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "kvadrilo")) {
        {
            Playback playback(loop, context, sound, pa_usec_t(startWithin) * PA_USEC_PER_MSEC);
            playback.run();
        }
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
    pa_mainloop_free(loop);
}

// Starts one program on the X display and measures it, for bench/run:
//  - map_ms: from the moment just before exec to the MapNotify of the
//    program's first top-level window (or of the window manager's frame
//    around it) on the root window. SubstructureNotify on the root is
//    selected, and the server has confirmed it, before the program starts.
//  - paint_ms: from the same moment to the first change of the window's
//    pixels after the map (its first paint), polled every millisecond.
//  - after --settle ms: resident and private memory (smaps_rollup), threads,
//    shared objects mapped.
//  - then over --idle s: CPU time per second (schedstat run time, and
//    utime+stime) and wakeups per second (schedstat timeslice counts summed
//    over threads), with each thread's share.
// Prints key=value lines; the program is ended with SIGTERM at the end.
//
// With --no-window the program is not expected to open a window (nor is an
// X display needed): only memory and idle use are measured.
//
//   kvadrilo-mapwatch [--settle MS] [--idle S] [--timeout S] [--no-window] -- PROGRAM [ARGS...]
#include <xcb/xcb.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

double now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

void sleepFor(double seconds)
{
    timespec ts;
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - ts.tv_sec) * 1e9);
    while (nanosleep(&ts, &ts) != 0) {
    }
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One field of smaps_rollup, in kB; -1 when absent.
long smapsField(const std::string &rollup, const char *name)
{
    std::istringstream in(rollup);
    std::string line;
    const std::string key = std::string(name) + ":";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::atol(line.c_str() + key.size());
    }
    return -1;
}

struct ThreadSample {
    std::string name;
    unsigned long long runNs = 0;
    unsigned long long slices = 0;
};

std::map<int, ThreadSample> sampleThreads(pid_t pid)
{
    std::map<int, ThreadSample> threads;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(dir.c_str());
    if (!d)
        return threads;
    while (dirent *entry = readdir(d)) {
        if (entry->d_name[0] == '.')
            continue;
        const int tid = std::atoi(entry->d_name);
        ThreadSample sample;
        std::istringstream stat(readFile(dir + "/" + entry->d_name + "/schedstat"));
        unsigned long long waitNs = 0;
        if (!(stat >> sample.runNs >> waitNs >> sample.slices))
            continue;
        sample.name = readFile(dir + "/" + entry->d_name + "/comm");
        while (!sample.name.empty() && (sample.name.back() == '\n' || sample.name.back() == ' '))
            sample.name.pop_back();
        for (char &c : sample.name) {
            if (c == ' ' || c == ',' || c == ':')
                c = '_';
        }
        threads[tid] = sample;
    }
    closedir(d);
    return threads;
}

// utime + stime of the whole process, in clock ticks.
unsigned long long processTicks(pid_t pid)
{
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Fields after the name start at 3 (state); utime is 14, stime 15.
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14)
            utime = std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15)
            stime = std::strtoull(field.c_str(), nullptr, 10);
    }
    return utime + stime;
}

int sharedObjects(pid_t pid)
{
    std::istringstream maps(readFile("/proc/" + std::to_string(pid) + "/maps"));
    std::set<std::string> objects;
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            objects.insert(line.substr(slash));
    }
    return static_cast<int>(objects.size());
}

bool alive(pid_t pid)
{
    int status;
    return waitpid(pid, &status, WNOHANG) == 0;
}

void endProgram(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return;
        sleepFor(0.01);
    }
    kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
}

std::vector<uint8_t> pixels(xcb_connection_t *x, xcb_window_t window, bool *ok)
{
    std::vector<uint8_t> data;
    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 4, 4, 24, 24, ~0u), nullptr);
    *ok = reply != nullptr;
    if (reply) {
        const uint8_t *bytes = xcb_get_image_data(reply);
        data.assign(bytes, bytes + xcb_get_image_data_length(reply));
        free(reply);
    }
    return data;
}

// The moment the window's pixels first change, or -1.
double firstPaint(xcb_connection_t *x, xcb_window_t window, double timeout)
{
    if (window == XCB_NONE)
        return -1;
    bool ok = false;
    const std::vector<uint8_t> before = pixels(x, window, &ok);
    if (!ok)
        return -1;
    const double until = now() + timeout;
    while (now() < until) {
        const std::vector<uint8_t> current = pixels(x, window, &ok);
        if (!ok)
            return -1;
        if (current != before)
            return now();
        sleepFor(0.001);
    }
    return -1;
}

// Memory after the settle time, then idle use; ends the program.
int measureRunning(pid_t pid, double settle, double idle)
{
    sleepFor(settle);
    if (!alive(pid)) {
        std::fprintf(stderr, "kvadrilo-mapwatch: the program ended\n");
        return 3;
    }
    const std::string rollup = readFile("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::printf("rss_kb=%ld\npss_kb=%ld\nprivate_dirty_kb=%ld\nprivate_clean_kb=%ld\nanonymous_kb=%ld\n",
                smapsField(rollup, "Rss"), smapsField(rollup, "Pss"),
                smapsField(rollup, "Private_Dirty"), smapsField(rollup, "Private_Clean"),
                smapsField(rollup, "Anonymous"));
    std::printf("shared_objects=%d\nthreads_after_settle=%zu\n", sharedObjects(pid),
                sampleThreads(pid).size());

    if (idle > 0) {
        const auto before = sampleThreads(pid);
        const unsigned long long ticksBefore = processTicks(pid);
        const double from = now();
        sleepFor(idle);
        const auto after = sampleThreads(pid);
        const unsigned long long ticksAfter = processTicks(pid);
        const double span = now() - from;
        unsigned long long runNs = 0, slices = 0;
        std::string perThread;
        for (const auto &[tid, sample] : after) {
            ThreadSample base;
            if (auto it = before.find(tid); it != before.end())
                base = it->second;
            const unsigned long long dSlices = sample.slices - base.slices;
            const unsigned long long dRun = sample.runNs - base.runNs;
            runNs += dRun;
            slices += dSlices;
            if (!perThread.empty())
                perThread += ',';
            char item[160];
            std::snprintf(item, sizeof item, "%s:%.2f:%.4f", sample.name.c_str(), dSlices / span,
                          dRun / 1e6 / span);
            perThread += item;
        }
        std::printf("idle_s=%.3f\nidle_wakeups_per_s=%.3f\nidle_cpu_ms_per_s=%.4f\n", span,
                    slices / span, runNs / 1e6 / span);
        std::printf("idle_ticks_cpu_ms_per_s=%.4f\n",
                    (ticksAfter - ticksBefore) * 1000.0 / sysconf(_SC_CLK_TCK) / span);
        // name:wakeups per s:CPU ms per s, for each thread
        std::printf("idle_threads=%s\n", perThread.c_str());
    }
    std::fflush(stdout);
    endProgram(pid);
    return 0;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: kvadrilo-mapwatch [--settle MS] [--idle S] [--timeout S] [--no-window] "
                 "-- PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    double settle = 1.0, idle = 10.0, timeout = 30.0;
    int first = -1;
    bool window = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--" && i + 1 < argc) {
            first = i + 1;
            break;
        }
        if (arg == "--no-window") {
            window = false;
            continue;
        }
        if (i + 1 >= argc)
            return usage();
        if (arg == "--settle")
            settle = std::atof(argv[++i]) / 1000.0;
        else if (arg == "--idle")
            idle = std::atof(argv[++i]);
        else if (arg == "--timeout")
            timeout = std::atof(argv[++i]);
        else
            return usage();
    }
    if (first < 0)
        return usage();

    if (!window) {
        pid_t pid;
        if (posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
            std::perror("kvadrilo-mapwatch: cannot start the program");
            return 2;
        }
        std::printf("pid=%d\n", pid);
        return measureRunning(pid, settle, idle);
    }

    int screenNumber = 0;
    xcb_connection_t *x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "kvadrilo-mapwatch: cannot open the X display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the selection is in force before the program starts.
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

    pid_t pid;
    const double start = now();
    if (posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::perror("kvadrilo-mapwatch: cannot start the program");
        return 2;
    }

    // Top-level windows created since the start: the program's own and the
    // window manager's frames (a frame is created for the program's window
    // and the window reparented into it).
    std::set<xcb_window_t> created;
    std::map<xcb_window_t, xcb_window_t> clientOfFrame;
    xcb_window_t client = XCB_NONE;
    double mapped = -1;
    const int fd = xcb_get_file_descriptor(x);
    while (mapped < 0) {
        xcb_generic_event_t *event;
        while (mapped < 0 && (event = xcb_poll_for_event(x))) {
            const double at = now();
            switch (event->response_type & ~0x80) {
            case XCB_CREATE_NOTIFY: {
                auto *e = reinterpret_cast<xcb_create_notify_event_t *>(event);
                if (e->parent == root && !e->override_redirect)
                    created.insert(e->window);
                break;
            }
            case XCB_REPARENT_NOTIFY: {
                auto *e = reinterpret_cast<xcb_reparent_notify_event_t *>(event);
                if (created.count(e->window))
                    clientOfFrame[e->parent] = e->window;
                break;
            }
            case XCB_MAP_NOTIFY: {
                auto *e = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (e->event == root && created.count(e->window) && !e->override_redirect) {
                    mapped = at;
                    const auto frame = clientOfFrame.find(e->window);
                    client = frame != clientOfFrame.end() ? frame->second : e->window;
                }
                break;
            }
            default:
                break;
            }
            free(event);
        }
        if (mapped >= 0)
            break;
        if (xcb_connection_has_error(x)) {
            std::fprintf(stderr, "kvadrilo-mapwatch: lost the X display\n");
            endProgram(pid);
            return 2;
        }
        if (!alive(pid)) {
            std::fprintf(stderr, "kvadrilo-mapwatch: the program ended before it mapped a window\n");
            return 3;
        }
        if (now() - start > timeout) {
            std::fprintf(stderr, "kvadrilo-mapwatch: no window within %.0f s\n", timeout);
            endProgram(pid);
            return 3;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 20);
    }
    const uint32_t none = 0;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &none);
    xcb_flush(x);
    std::printf("pid=%d\nmap_ms=%.3f\n", pid, (mapped - start) * 1000.0);
    std::fflush(stdout);

    // The first paint: a square near the window's top left corner (where
    // controls or their background go) differs from what it showed at the map.
    const double painted = firstPaint(x, client, timeout);
    if (painted > 0)
        std::printf("paint_ms=%.3f\n", (painted - start) * 1000.0);
    std::fflush(stdout);

    const int status = measureRunning(pid, settle, idle);
    xcb_disconnect(x);
    return status;
}

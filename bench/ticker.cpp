// The machine's own floor for idle figures: a loop that sleeps 100 ms at a
// time and does nothing else, so each of its 10 wakeups a second costs only
// what the kernel and the machine charge for waking a process.
#include <time.h>

int main()
{
    timespec interval{0, 100 * 1000 * 1000};
    for (;;)
        nanosleep(&interval, nullptr);
}

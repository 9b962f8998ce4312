#include "linux/common/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string>

#include "classlib/portable/Exception.h"

namespace {

constexpr int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction before[std::size(stopSignals)];
volatile sig_atomic_t raised = 0;
int writeEnd = -1;

void Note(int signal)
{
    const int saved = errno;
    if (raised == 0)
        raised = signal;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1); // a full pipe has woken the loop already
    errno = saved;
}

} // namespace

TStopSignals::TStopSignals()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Exception(std::string("cannot make the signal pipe: ") + std::strerror(errno));
    FReadEnd = ends[0];
    writeEnd = ends[1];
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(stopSignals); ++i) {
        sigaction(stopSignals[i], nullptr, &before[i]);
        if (stopSignals[i] != SIGTERM && before[i].sa_handler == SIG_IGN)
            continue;
        sigaction(stopSignals[i], &action, nullptr);
    }
}

TStopSignals::~TStopSignals()
{
    for (size_t i = 0; i < std::size(stopSignals); ++i)
        sigaction(stopSignals[i], &before[i], nullptr);
    close(FReadEnd);
    close(writeEnd);
    writeEnd = -1;
}

int TStopSignals::Signal() const
{
    return raised;
}

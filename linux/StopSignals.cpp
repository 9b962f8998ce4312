#include "linux/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "classlib/portable/Exception.h"

namespace {

constexpr int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};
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
    for (int s : stopSignals)
        sigaction(s, &action, nullptr);
}

TStopSignals::~TStopSignals()
{
    for (int s : stopSignals)
        std::signal(s, SIG_DFL);
    close(FReadEnd);
    close(writeEnd);
    writeEnd = -1;
}

int TStopSignals::Signal() const
{
    return raised;
}

#pragma once
// XScreenSaver stops a display mode with SIGTERM (and a terminal with SIGINT
// or SIGHUP). The handler only writes a byte to a pipe, which the event loop
// polls beside the X connection, so that the loop wakes at once and ends
// through its ordinary exit path: the shared memory let go, exit code 0.
class TStopSignals {
public:
    TStopSignals();  // installs the handlers; one instance per process
    ~TStopSignals(); // restores the defaults
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

    int ReadEnd() const { return FReadEnd; } // readable once a signal came
    bool Raised() const;

private:
    int FReadEnd = -1;
};

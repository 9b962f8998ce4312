#pragma once
// XScreenSaver stops a display mode with SIGTERM (and a terminal with SIGINT
// or SIGHUP). The handler only notes the signal and writes a byte to a pipe,
// which the event loop polls beside the X connection, so that the loop wakes
// at once and ends through its ordinary path, the shared memory let go; the
// program then dies by that signal, as the sender expects.
// SIGINT and SIGHUP that are ignored when it starts (a background job of a
// script, nohup) stay ignored, as a shell expects of its jobs; SIGTERM,
// XScreenSaver's, is always taken.
class TStopSignals {
public:
    TStopSignals();  // installs the handlers; one instance per process
    ~TStopSignals(); // puts back what was there before
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

    int ReadEnd() const { return FReadEnd; } // readable once a signal came
    bool Raised() const { return Signal() != 0; }
    int Signal() const; // the first stop signal that came, or 0

private:
    int FReadEnd = -1;
};

// SIGINT (Ctrl-C) and SIGTERM ask a headless run to end as a quit does: while a StopSignals
// lives, the first of them only sets a flag that the run reads between frames, so the quit's saves
// and every queued write land before the process exits. A second one ends the process at once, as
// without it. The handlers in place before are put back when it ends. One at a time per process.
#pragma once

namespace app {

class StopSignals {
public:
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals();

    // The signal that asked the run to stop, or 0.
    [[nodiscard]] int Received() const;
    // The exit code of a run a signal stopped: 128 + its number, as a shell reports it.
    [[nodiscard]] int ExitCode() const { return 128 + Received(); }
};

}  // namespace app

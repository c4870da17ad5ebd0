// The stop signals of a headless run.
#include "app/stop_signals.h"

#include <csignal>

namespace app {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t received = 0;
struct sigaction previous[2];

extern "C" void OnStopSignal(int signal) { received = signal; }

}  // namespace

StopSignals::StopSignals() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Not restarted: a prompt waiting on the terminal gives up, so the run can end. Reset once
    // delivered: a second signal ends the process.
    action.sa_flags = SA_RESETHAND;
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &previous[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

int StopSignals::Received() const { return received; }

}  // namespace app

// Whether the internet can be reached. On the desktop it always can, unless the program was
// told to run offline; tests switch it at will.
#pragma once

namespace platform {

class NetworkMonitor {
public:
    // The monitor of the current world (created on first use, online), or null when none was
    // created: a world without one has no connectivity watch.
    static NetworkMonitor& Current();
    static NetworkMonitor* Find();

    [[nodiscard]] bool IsInternetAvailable() const { return !offline; }
    void SetOffline(bool value) { offline = value; }

private:
    bool offline = false;
};

}  // namespace platform

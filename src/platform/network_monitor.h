// Whether the internet can be reached. On the desktop it always can, unless the program was
// told to run offline; tests switch it at will.
#pragma once

namespace platform {

class NetworkMonitor {
public:
    // The monitor of the current world, created on first use (online). A world where none was
    // created has no connectivity watch: engine::Service<NetworkMonitor>::Find() is null there.
    static NetworkMonitor& Current();

    [[nodiscard]] bool IsInternetAvailable() const { return !offline; }
    void SetOffline(bool value) { offline = value; }

private:
    bool offline = false;
};

}  // namespace platform

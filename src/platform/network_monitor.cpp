// The world's connectivity switch.
#include "platform/network_monitor.h"

#include "engine/world.h"

namespace platform {

NetworkMonitor& NetworkMonitor::Current() { return engine::World::Current().registry().GetOrCreate<NetworkMonitor>(); }


}  // namespace platform

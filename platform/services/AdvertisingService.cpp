/*
 * Chooses the advertising implementation by its name and keeps the initialisation state that the
 * implementations share.
 */
#include "platform/services/AdvertisingService.h"

#include "platform/core/Log.h"
#include "platform/services/AdvertisingNone.h"
#include "platform/services/AdvertisingSimulated.h"

namespace kestra {

std::unique_ptr<AdvertisingService> AdvertisingService::Create(const std::string& kind) {
    if (kind == "simulated") return std::make_unique<AdvertisingSimulated>();
    // An empty kind counts as "none" and logs no error.
    if (kind != "none" && !kind.empty())
        Log::Error("Unknown advertising service '" + kind + "' (use none or simulated); showing no ads");
    return std::make_unique<AdvertisingNone>();
}

void AdvertisingService::Initialize() {
    initialized_ = true;
    ++initializeCount_;
    // Runs on each Initialize call, not just the first, so implementations must cope with being
    // started again.
    StartLoading();
}

}  // namespace kestra

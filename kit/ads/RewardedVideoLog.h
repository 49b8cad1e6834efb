// The log line written when a rewarded video closes.
#pragma once

#include <string>

#include "platform/core/Log.h"

namespace kestra {

inline void LogRewardedVideoClosed(bool completed, const std::string& advertiser) {
    Log::Info("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
}

}  // namespace kestra

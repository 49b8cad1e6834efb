// One named task with a side effect on one level: reporting `taskName` on level `levelNo`
// (counted from 1) runs `onTaskCompleted`.
#pragma once

#include <string>

#include "platform/core/Event.h"

namespace kestra {

struct SpecialTask {
    std::string taskName;
    int levelNo = 0;
    Event<> onTaskCompleted;
};

}  // namespace kestra

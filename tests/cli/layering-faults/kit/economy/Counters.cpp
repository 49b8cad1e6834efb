// Every way of keeping process-wide state that the check must find, and the constants and
// functions it must let be.
#include "kit/economy/Counters.h"

namespace kestra {
namespace {
int gCalls = 0;
std::vector<std::string> gSeen;
constexpr int kLimit = 3;
const char* const kName = "counter";
}  // namespace

static const int kOther = 4;

int Count() {
    static int calls = 0;
    static std::map<int, int> cache{};
    thread_local int perThread;
    static constexpr int kMax = 10;
    return ++calls + kLimit + kOther + kMax;
}

static int Twice(int n) {
    return 2 * n;
}
}  // namespace kestra

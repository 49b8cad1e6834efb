/*
 * Keeps one process-wide set of limits, at its defaults until SetReadLimits replaces it whole.
 */
#include "platform/core/ReadLimits.h"

namespace kestra {

namespace {
ReadLimits& Slot() {
    static ReadLimits limits;
    return limits;
}
}  // namespace

const ReadLimits& CurrentReadLimits() {
    return Slot();
}

void SetReadLimits(const ReadLimits& limits) {
    Slot() = limits;
}

}  // namespace kestra

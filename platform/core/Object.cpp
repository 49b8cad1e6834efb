/*
 * Gives each object a process-wide number, from 1, and its liveness token.
 */
#include "platform/core/Object.h"

namespace kestra {

namespace {
uint64_t NextInstanceId() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

Object::Object() : id_(NextInstanceId()), token_(std::make_shared<int>(0)) {}

}  // namespace kestra

/*
 * Passes a component's enabling and timed work on to the parts of the engine that carry them out.
 * SetEnabled records the flag and tells the World only when hooks are due; the delayed calls and
 * routines go to the engine's ComponentTimers. Without an owner, timer requests do nothing and
 * queries answer false.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentTimers.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace kestra {

Component::Component() = default;
Component::~Component() = default;

std::string Component::TypeName() const {
    return schema_ ? schema_->name : std::string("(unregistered)");
}

// The flag is stored even when the World is not told, so a component not yet awake keeps the
// setting. Testing running_ pairs each disable with an earlier enable.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !IsAlive()) return;
    World* w = owner_->world();
    if (on && owner_->activeInHierarchy() && awakened_) w->EnableComponent(this);
    if (!on && running_) w->DisableComponent(this, false);
}

// An object that owns components is expected to have a world and that world an engine; only the
// owner is tested.
static ComponentTimers* TimersOf(const Component* c) {
    if (!c->gameObject()) return nullptr;
    return &c->gameObject()->world()->engine()->timers();
}

void Component::Invoke(const std::string& method, float delay) {
    if (auto* s = TimersOf(this)) s->Invoke(this, method, delay, -1.0);
}
void Component::InvokeRepeating(const std::string& method, float delay, float period) {
    if (auto* s = TimersOf(this)) s->Invoke(this, method, delay, period);
}
void Component::CancelInvoke() {
    if (auto* s = TimersOf(this)) s->CancelInvoke(this);
}
void Component::CancelInvoke(const std::string& method) {
    if (auto* s = TimersOf(this)) s->CancelInvoke(this, method);
}
bool Component::IsInvoking() const {
    auto* s = TimersOf(this);
    return s && s->IsInvoking(this);
}
bool Component::IsInvoking(const std::string& method) const {
    auto* s = TimersOf(this);
    return s && s->IsInvoking(this, method);
}

// When refused, the routine is not moved from and stays with the caller. The 0 returned then looks
// the same as for a routine that finished at once.
uint64_t Component::StartCoroutine(Routine&& routine) {
    auto* s = TimersOf(this);
    if (!s || !IsAlive()) return 0;
    return s->StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(uint64_t id) {
    if (auto* s = TimersOf(this)) s->StopRoutine(id);
}
void Component::StopAllCoroutines() {
    if (auto* s = TimersOf(this)) s->StopRoutines(this);
}

}  // namespace kestra

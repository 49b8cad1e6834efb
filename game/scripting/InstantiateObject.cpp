/*
 * Creates the listed objects in one pass, then leaves the completion event to a call scheduled by
 * name.
 */
#include "game/scripting/InstantiateObject.h"

#include <string>

#include "platform/content/Objects.h"
#include "platform/core/Log.h"

namespace kestra {

void InstantiateObject::OnEnable() {
    if (onEnable) Instantiate();
}

void InstantiateObject::Instantiate() {
    // A copy: a created object's own creation steps may run anything.
    const std::vector<ObjectInfo> entries = gameObjects;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ObjectInfo& entry = entries[i];
        Transform* point = entry.spawnPoint.Get();
        if (!entry.objectRef || !point) {
            Log::Error("InstantiateObject on '" + gameObject()->Path() + "': gameObjects[" +
                       std::to_string(i) + "] has no " + (entry.objectRef ? "spawnPoint" : "objectRef") +
                       "; skipped");
            continue;
        }
        // Qualified because the plain name would find the member Instantiate, which takes no
        // arguments.
        kestra::Instantiate(entry.objectRef, point->position(), point->rotation());
    }
    // Reached for an empty list too; the text must match the method name registered for Complete.
    Invoke("Complete", onCompleteDelay);
}

void InstantiateObject::Complete() {
    OnComplete.Invoke();
}

}  // namespace kestra

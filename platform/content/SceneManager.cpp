/*
 * Swaps the active scene for another by name. LoadScene and LoadSceneAsync record a request, and
 * LoadPendingScene later carries it out through LoadSceneNow, which reads, checks, tears down,
 * builds, decodes, creates and then tells the listeners. Arguments travel with their request and
 * become the active ones only when its scene replaces the old one.
 */
#include "platform/content/SceneManager.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiator.h"
#include "platform/content/ObjectBudget.h"
#include "platform/content/ObjectDesc.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/time/AsyncOperation.h"

namespace kestra {

bool SceneManager::SceneExists(const std::string& name) const {
    return engine_.content().SceneExists(name);
}

bool SceneManager::LoadScene(const std::string& name, std::any arguments) {
    if (!SceneExists(name)) {
        Log::Error("Scene '" + name + "' does not exist");
        return false;
    }
    // There is one slot, so a second request before the frame's load step replaces the first,
    // arguments included.
    pending_ = name;
    pendingArguments_ = std::move(arguments);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, std::any arguments) {
    auto op = std::make_shared<AsyncOperation>();
    if (!SceneExists(name)) {
        Log::Error("Scene '" + name + "' does not exist");
        op->failed = true;
        op->isDone = true;
        return op;
    }
    // Read the file now so that activation only builds objects.
    std::vector<std::string> errors;
    engine_.content().LoadScene(name, errors);
    for (const auto& e : errors) Log::Error(e);
    async_.push_back({name, op, std::move(arguments)});
    return op;
}

bool SceneManager::LoadSceneNow(const std::string& name, std::vector<std::string>* errorsOut,
                                std::any arguments) {
    std::vector<std::string> errors;
    auto scene = engine_.content().LoadScene(name, errors);
    // Until the size check has passed, a failed load leaves the current scene, its name and its
    // arguments as they were.
    if (!scene) {
        for (const auto& e : errors) Log::Error(e);
        if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
        return false;
    }
    // A scene too big to build is refused before the current one is torn down.
    ObjectBudget budget(engine_.content().MaxSceneObjects());
    if (auto over = budget.Check(scene->roots, scene->file)) {
        Log::Error(*over);
        if (errorsOut) errorsOut->push_back(*over);
        return false;
    }
    World& world = engine_.world();
    // From here on the load counts as done: errors while building or reading fields are reported,
    // but creation still runs and the result is true.
    world.DestroySceneObjects();
    active_ = name;
    arguments_ = std::move(arguments);
    TellArguments();
    Instantiator inst(world, engine_.content());
    inst.BuildAll(scene->roots, scene->file, &budget);
    inst.DecodeFields();
    errors.insert(errors.end(), inst.errors().begin(), inst.errors().end());
    for (const auto& e : errors) Log::Error(e);
    if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
    inst.RunCreation();
    // Calling from a copy lets a listener add or remove listeners. One removed during the round is
    // still called this once, and one added waits for the next load.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn(name);
    return true;
}

// Both kinds of listener take ids from one counter, so an id is never shared between the two
// lists.
int SceneManager::AddLoadedListener(std::function<void(const std::string&)> fn) {
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void SceneManager::RemoveLoadedListener(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void SceneManager::SetArguments(std::any arguments) {
    arguments_ = std::move(arguments);
    TellArguments();
}

int SceneManager::AddArgumentsListener(std::function<void(const std::any&)> fn) {
    int id = nextListener_++;
    argumentsListeners_.emplace_back(id, std::move(fn));
    return id;
}

void SceneManager::RemoveArgumentsListener(int id) {
    std::erase_if(argumentsListeners_, [id](const auto& p) { return p.first == id; });
}

void SceneManager::TellArguments() {
    auto listeners = argumentsListeners_;
    for (auto& [id, fn] : listeners) fn(arguments_);
}

void SceneManager::LoadPendingScene() {
    if (!pending_.empty()) {
        // The request is taken out before loading, so a LoadScene call made while the new scene is
        // being created stays pending for the next step. A moved-from string need not be empty,
        // hence the explicit clear.
        std::string name = std::move(pending_);
        std::any arguments = std::move(pendingArguments_);
        pending_.clear();
        pendingArguments_.reset();
        LoadSceneNow(name, nullptr, std::move(arguments));
    }
    // Scene code run by a load may start another asynchronous one and grow `async_`, so the loop
    // walks a copy. Progress still reaches the caller, because the copies share the same operation
    // objects.
    auto loads = async_;
    for (auto& load : loads) {
        AsyncOperation& op = *load.op;
        if (op.isDone) continue;
        // Starting from 0, progress goes 0.3, 0.6, 0.9 in three steps and activation comes in the
        // fourth; the small slack absorbs float rounding. While activation is not allowed,
        // progress stays at 0.9.
        if (op.progress >= 0.9f - 1e-4f && op.allowSceneActivation) {
            // Matched by operation, not by position, since an earlier load in this loop may have
            // changed the list.
            std::erase_if(async_, [&](const AsyncLoad& a) { return a.op == load.op; });
            // A failed load also ends with progress 1 and isDone set, so a waiter has to look at
            // `failed` to tell the difference.
            if (!LoadSceneNow(load.name, nullptr, std::move(load.arguments))) op.failed = true;
            op.progress = 1.0f;
            op.isDone = true;
        } else {
            op.progress = std::min(0.9f, op.progress + 0.3f);
        }
    }
}

}  // namespace kestra

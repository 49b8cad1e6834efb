// Loading scenes by name. A load replaces every object that is not persistent; it happens at
// the end of the frame (LoadScene) or after a few frames of progress (LoadSceneAsync). A load may
// carry arguments to the scene it loads (a request of the game's own kind, which the engine does
// not look into); the scene's components read them from their creation on.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/time/AsyncOperation.h"

namespace kestra {

class Engine;

class SceneManager {
  public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // False, with an error logged, when there is no such scene; nothing is replaced then.
    bool LoadScene(const std::string& name, std::any arguments = {});
    // Progress reaches 0.9 over three frames, then the scene is activated (unless
    // allowSceneActivation is false) and progress becomes 1 with isDone set.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, std::any arguments = {});
    // Loads at once (start-up and tests). Content errors are logged and appended to `errors`.
    bool LoadSceneNow(const std::string& name, std::vector<std::string>* errors = nullptr,
                      std::any arguments = {});

    const std::string& activeSceneName() const { return active_; }
    // What the active scene was loaded with; empty when its load carried nothing. Set before the
    // scene's objects are made.
    const std::any& arguments() const { return arguments_; }
    // Replaces what the active scene was loaded with, for a driver that stands in for the screen
    // that would have loaded it (a scenario's line); the arguments listeners are told.
    void SetArguments(std::any arguments);
    // Called whenever the active scene's arguments are set: by a load, before the scene's objects
    // are made, and by SetArguments.
    int AddArgumentsListener(std::function<void(const std::any&)> fn);
    void RemoveArgumentsListener(int id);
    bool SceneExists(const std::string& name) const;

    // Called after each scene has been loaded and set up.
    int AddLoadedListener(std::function<void(const std::string&)> fn);
    void RemoveLoadedListener(int id);

    // The frame's "load pending scene" step: a requested load, or the next part of an
    // asynchronous one.
    void LoadPendingScene();

  private:
    Engine& engine_;
    std::string active_;
    std::string pending_;
    std::any pendingArguments_;
    std::any arguments_;
    struct AsyncLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::any arguments;
    };
    std::vector<AsyncLoad> async_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
    std::vector<std::pair<int, std::function<void(const std::any&)>>> argumentsListeners_;
    int nextListener_ = 1;

    void TellArguments();
};

}  // namespace kestra

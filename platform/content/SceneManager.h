// Loading scenes by name. A load replaces every object that is not persistent; it happens at
// the end of the frame (LoadScene) or after a few frames of progress (LoadSceneAsync).
#pragma once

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
    bool LoadScene(const std::string& name);
    // Progress reaches 0.9 over three frames, then the scene is activated (unless
    // allowSceneActivation is false) and progress becomes 1 with isDone set.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Loads at once (start-up and tests). Content errors are logged and appended to `errors`.
    bool LoadSceneNow(const std::string& name, std::vector<std::string>* errors = nullptr);

    const std::string& activeSceneName() const { return active_; }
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
    struct AsyncLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<AsyncLoad> async_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace kestra

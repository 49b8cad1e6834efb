// The engine's assembly: the parts of an engine that live above the core, made from the engine's
// options as it is constructed, and the frame's systems. It builds through the engine's public
// face (platform/core/Engine.h, EngineParts.h); the Engine class itself lives in the core.
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineParts.h"
#include "platform/core/Log.h"
#include "platform/core/ReadLimits.h"
#include "platform/input/Input.h"
#include "platform/io/Clock.h"
#include "platform/io/Files.h"
#include "platform/io/PreferenceStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/AdvertisingService.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/UiSystem.h"

namespace kestra {

namespace {

class AssembledParts final : public EngineParts {
  public:
    explicit AssembledParts(Engine& engine) {
        const EngineOptions& options = engine.options();
        clock_ = std::make_unique<SystemClock>();
        content_ = std::make_unique<ContentLibrary>(options.contentDir);
        // Models and sounds are read within the content's limits from here on.
        SetReadLimits(content_->ReadLimitSettings());
        // The content names the product's data folder; content that does not gets the engine's.
        // A name that would climb out of the data home or replace it is not used.
        if (options.dataDir.empty()) {
            std::string folder = content_->Setting("dataFolderName", "kestra");
            if (!Files::IsPlainName(folder)) {
                Log::Error("settings.json: dataFolderName '" + folder +
                           "' is not a plain folder name; using 'kestra'");
                folder = "kestra";
            }
            dataDir_ = Files::DefaultDataDir(folder);
        } else {
            dataDir_ = options.dataDir;
        }
        scheduler_ = std::make_unique<Scheduler>(&engine);
        scenes_ = std::make_unique<SceneManager>(engine);
    }

    const std::string& dataDir() const override { return dataDir_; }
    ContentLibrary& content() override { return *content_; }
    Scheduler& scheduler() override { return *scheduler_; }
    ComponentTimers& timers() override { return *scheduler_; }
    SceneManager& scenes() override { return *scenes_; }
    PreferenceStore& prefs() override {
        if (!prefs_) {
            Files::MakeDirectories(dataDir_);
            prefs_ = std::make_unique<PreferenceStore>(Files::Join(dataDir_, "preferences.json"));
        }
        return *prefs_;
    }
    Clock& clock() override { return *clock_; }
    void SetClock(std::unique_ptr<Clock>&& clock) override { clock_ = std::move(clock); }

    // Each system finds the engine as the current one and attaches itself to its own step as it
    // is made.
    void AddFrameSystems(Engine& engine) override {
        engine.Service<InputState>();
        engine.SetService<AdvertisingService>(AdvertisingService::Create(engine.options().ads));
        engine.Service<PhysicsWorld>();
        engine.Service<UiSystem>();
        engine.Service<AudioSystem>();
    }

    void RunRoutines() override { scheduler_->RunRoutines(); }
    void RunDelayedCalls() override { scheduler_->RunDelayedCalls(); }
    void LoadPendingScene() override { scenes_->LoadPendingScene(); }
    void ClearTimers() override { scheduler_->Clear(); }
    void DropScenes() override { scenes_.reset(); }

  private:
    // Destroyed last to first: the scenes, the scheduler, the content, the preferences, the clock.
    std::string dataDir_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SceneManager> scenes_;
};

}  // namespace

std::unique_ptr<EngineParts> AssembleEngine(Engine& engine) {
    return std::make_unique<AssembledParts>(engine);
}

}  // namespace kestra

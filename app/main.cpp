// kestra: the game, its headless runs, scenario scripts and the content validator.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "app/ContentLocation.h"
#include "app/GameLoop.h"
#include "app/Modules.h"
#include "app/WindowLoop.h"
#include "app/bot/AutoplayBot.h"
#include "app/bot/LevelTally.h"
#include "app/bot/SkillProfiles.h"
#include "app/record/SessionRecorder.h"
#include "app/script/ScriptParser.h"
#include "app/script/ScriptRunner.h"
#include "game/RegisterGameTypes.h"
#include "kit/RegisterKitTypes.h"
#include "kit/session/SaveFailureNotice.h"
#include "kit/startup/KitStartup.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/content/Validator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/InstanceLock.h"
#include "platform/io/PreferenceStore.h"
#include "platform/render/GameWindow.h"
#include "platform/services/Application.h"

using namespace kestra;

static void RegisterAllTypes() {
    RegisterPlatformTypes();
    RegisterKitTypes();
    RegisterGameTypes();
}

// The balance table on standard output, and as CSV in `csvPath` when one is given.
static bool WriteBalance(const std::vector<PlayResult>& results, const std::string& csvPath) {
    std::vector<BalanceRow> rows = BalanceRows(results);
    std::fputs(BalanceTable(rows).c_str(), stdout);
    std::fflush(stdout);
    if (csvPath.empty()) return true;
    if (Files::WriteText(csvPath, BalanceCsv(rows))) return true;
    std::fprintf(stderr, "kestra: cannot write the balance table to %s\n", csvPath.c_str());
    return false;
}

int main(int argc, char** argv) {
    CommandLine cmd;
    std::string error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), cmd, error)) {
        std::fprintf(stderr, "kestra: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    if (cmd.help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    if (cmd.version) {
        std::printf("%s\n", BuildInfo::VersionLine().c_str());
        return 0;
    }
    if (cmd.autoplay && !cmd.script.empty()) {
        std::fprintf(stderr, "kestra: --autoplay and --script both drive the game; give one of them\n");
        return 2;
    }
    // A scenario is checked whole before anything runs; its runner collects log lines from here.
    std::unique_ptr<ScriptRunner> script;
    if (!cmd.script.empty()) {
        ScriptParseResult parsed = LoadScript(cmd.script);
        for (const auto& e : parsed.errors) std::fprintf(stderr, "%s\n", e.c_str());
        if (!parsed.ok()) return 2;
        script = std::make_unique<ScriptRunner>(std::move(parsed.script));
    }
    const std::string executable = ExecutablePath();
    auto contentDir = LocateContent({cmd.contentDir, executable, Engine::DefaultContentDir()}, error);
    if (!contentDir) {
        std::fprintf(stderr, "kestra: %s\n", error.c_str());
        return 1;
    }
    // Bullet and tinygltf are loaded when the first collider or model needs them.
    if (!PrepareEngineModules(executable, error)) {
        std::fprintf(stderr, "kestra: %s\n", error.c_str());
        return 1;
    }
    RegisterAllTypes();

    if (cmd.validate) {
        const std::string& dir = *contentDir;
        auto problems = ValidateContent(dir);
        for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        if (problems.empty()) std::printf("content %s: no problems\n", dir.c_str());
        return problems.empty() ? 0 : 1;
    }

    if (cmd.headless && !cmd.screenshot.empty()) {
        std::fprintf(stderr,
                     "kestra: --screenshot needs rendered frames, and a headless run renders nothing\n");
        return 2;
    }
    bool offscreen = GameWindow::RendersOffscreen();
    if (!cmd.headless && !DisplayAvailable() && !offscreen) {
        if (!cmd.screenshot.empty()) {
            // No display, but a picture was asked for: render without one.
            std::fprintf(stderr, "kestra: no display found (DISPLAY is not set); rendering offscreen\n");
            GameWindow::RenderOffscreen();
        } else {
            std::fprintf(stderr, "kestra: no display found (DISPLAY is not set); running headless\n");
            cmd.headless = true;
        }
    }

    // The window system's libraries are loaded for a windowed run only.
    if (!cmd.headless && !LoadWindowModule(executable, error)) {
        std::fprintf(stderr, "kestra: %s\n", error.c_str());
        return 1;
    }

    EngineOptions options;
    options.contentDir = *contentDir;
    options.dataDir = cmd.dataDir;
    options.headless = cmd.headless;
    options.platform = cmd.platform;
    // The command line wins over what a script (a recording) names, which wins over the defaults.
    std::string ads = !cmd.ads.empty() ? cmd.ads : script ? script->ads() : std::string();
    options.ads = ads.empty() ? (cmd.headless ? "none" : "simulated") : ads;
    Engine engine(options);
    if (std::optional<unsigned long long> seed = cmd.seed ? cmd.seed : script ? script->seed() : std::nullopt)
        engine.SetSeed(*seed);
    const unsigned long long seed = engine.seed();
    if (engine.dataDir().empty()) {
        // Progress kept in whatever folder the game was started from would be lost to the player.
        std::fprintf(stderr,
                     "kestra: neither HOME nor XDG_DATA_HOME is set, so there is no folder to keep your "
                     "progress in; name one with --data-dir DIR\n");
        return 2;
    }
    if (!Files::MakeDirectories(engine.dataDir())) {
        std::fprintf(stderr, "kestra: cannot create the data folder %s\n", engine.dataDir().c_str());
        return 1;
    }
    // Two games on one folder would each save their own progress over the other's.
    InstanceLock instanceLock;
    if (!instanceLock.Acquire(engine.dataDir(), &error)) {
        std::fprintf(stderr, "kestra: %s; close it first, or give this one its own --data-dir\n",
                     error.c_str());
        return 1;
    }
    const std::string logFile = Files::Join(engine.dataDir(), "kestra.log");
    if (!Log::SetFile(logFile, engine.content().IntegerSetting("maxLogBytes", Log::kDefaultMaxLogBytes),
                      &error))
        std::fprintf(stderr, "kestra: cannot write the log file %s (%s); logging to stderr only\n",
                     logFile.c_str(), error.c_str());
    for (const auto& e : engine.content().SettingsErrors()) Log::Error(e + "; using the default");
    // Only a player's own window opens addresses; headless, scripted and bot runs log them.
    Application::SetOpenerEnabled(!cmd.headless && !script && !cmd.autoplay);

    // The command line's scene, else the one the script names, else the content's start scene.
    std::string scene = cmd.scene;
    if (scene.empty() && script) scene = script->startScene();
    if (scene.empty()) scene = engine.content().Setting("startScene", "SplashScreen");
    if (!engine.scenes().SceneExists(scene)) {
        std::fprintf(stderr, "kestra: scene '%s' does not exist in %s/scenes\n", scene.c_str(),
                     engine.content().root().c_str());
        return 1;
    }
    // The bot's character is chosen before the first scene sets up a level with it.
    if (cmd.autoplay && cmd.botCharacter >= 0) engine.prefs().SetInt("Player", cmd.botCharacter);
    // The seed first, as every run has logged it, then the save file and the persistent managers
    // are brought up before any scene reads them.
    Log::Info("kestra: seed " + std::to_string(seed));
    KitStartup::InitializeGame();
    std::vector<std::string> contentErrors;
    if (!engine.scenes().LoadSceneNow(scene, &contentErrors) || !contentErrors.empty()) {
        std::fprintf(stderr, "kestra: scene '%s' has %zu content problem(s); see above\n", scene.c_str(),
                     contentErrors.size());
        return 1;
    }

    // Created after the engine so that they let go of it first.
    std::unique_ptr<AutoplayBot> bot;
    if (cmd.autoplay) {
        BotOptions botOptions;
        if (auto profile = FindSkillProfile(cmd.botProfile)) {
            botOptions.aimError = profile->aimError;
            botOptions.reaction = profile->reaction;
            Log::Info("autoplay: profile " + profile->name + " (" + profile->about + ")");
        }
        if (cmd.botAimErrorGiven) botOptions.aimError = cmd.botAimError;
        if (cmd.botReactionGiven) botOptions.reaction = cmd.botReaction;
        botOptions.seed = seed;
        botOptions.plays = cmd.balance;
        botOptions.item = cmd.botItem;
        botOptions.character = cmd.botCharacter;
        bot = std::make_unique<AutoplayBot>(botOptions);
    }
    std::unique_ptr<SessionRecorder> recorder;
    if (!cmd.record.empty()) {
        recorder = std::make_unique<SessionRecorder>(engine, cmd.record);
        if (!recorder->ok()) {
            std::fprintf(stderr, "kestra: cannot write the recording %s: %s\n", cmd.record.c_str(),
                         recorder->error().c_str());
            return 1;
        }
    }
    FrameDriver* runner = bot ? static_cast<FrameDriver*>(bot.get()) : script.get();
    // What follows the run; a windowed run in the browser calls it when its last frame is done.
    auto finish = [&](int status) {
        if (recorder) {
            recorder->Close();
            // A recording cut short is no recording: the run says so and fails.
            if (!recorder->ok()) {
                std::fprintf(stderr, "kestra: cannot write the recording %s: %s\n", cmd.record.c_str(),
                             recorder->error().c_str());
                status = 1;
            }
        }
        if (bot && cmd.balance > 0 && !WriteBalance(bot->results(), cmd.balanceOut)) status = 1;
        const SaveHealth& saves = SaveFailureNotice::Health();
        if (saves.failedSaves > 0) {
            std::fprintf(stderr, "kestra: %d save(s) failed in this run, the last because: %s\n",
                         saves.failedSaves, saves.lastProblem.c_str());
            // An unattended run must not look like a success when progress was not kept.
            if ((cmd.headless || script || bot) && status == 0) status = 1;
        }
        // An unattended run that logged an error did not go as it should, whatever else it did.
        if ((script || bot) && Log::ErrorCount() > 0) {
            std::fprintf(stderr, "kestra: %d error(s) were logged in this run, the first: %s\n",
                         Log::ErrorCount(), Log::FirstError().c_str());
            if (status == 0) status = 1;
        }
        Log::Info("kestra: exit " + std::to_string(status));
        return status;
    };
    if (cmd.headless) return finish(RunHeadless(engine, cmd, runner));
    return RunWindowed(engine, cmd, runner, finish);
}

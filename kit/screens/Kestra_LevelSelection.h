// The level selection screen of the session's mode: a list of level buttons with numbers and
// lock icons, or a single panel showing one level at a time with previous and next. Levels up to
// the mode's open count can be played; the first locked level can carry a watch-ad button whose
// rewarded video, watched to the end, opens that level, saves and rebuilds the screen. Choosing
// a level makes a level request (mode, level, character) that loads NextScene behind the
// loading screen and travels with the load to the level controller (the wait counts real time). The stored
// sound setting is applied to the scene's active audio sources.
//
// Level buttons are sorted by the number their object names hold and played by position. A
// rebuild removes the press handlers of the previous build first, so that one press chooses a
// level once; a button whose name is not a number is reported and left out.
#pragma once

#include <string>
#include <vector>

#include "kit/screens/SelectionScreen.h"
#include "kit/screens/WatchAdSettings.h"
#include "kit/session/Kestra_Base.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace kestra {

class AudioSource;
class Button;
class Image;
class Text;

class Kestra_LevelSelection : public SelectionScreen {
  public:
    static constexpr const char* kSoundKey = "Sound";
    static constexpr const char* kPlayerKey = "Player";
    static constexpr const char* kLockStatus = "lock status";
    // A tile's child label that shows a won level's best time and reward band.
    static constexpr const char* kResult = "Result";
    static constexpr const char* kAdNotAvailable = "Ad Not Available !";

    Ref<Text> message;
    WatchAdSettings watchAdSettings;
    Ref<GameObject> LevelsPanel;
    Ref<Text> levelName;
    Ref<GameObject> lockStatus;
    Ref<GameObject> LevelsList;
    TemplateRef LevelItem;

    Kestra_LevelSelection() : SelectionScreen(Scenes::ModeSelection, Scenes::GamePlay) {}

    void Start() override;

    void PlayLevel(int level);
    void Next();
    void Previous();
    void ShowRewardedVideo();

    const std::vector<Ref<Button>>& LevelButtons() const { return LevelButtons_; }
    int currentIndex() const { return currentIndex_; }
    int levelToUnlock() const { return levelToUnlock_; }
    GameObject* watchAdInstance() const { return watchAdInstance_.Get(); }

  private:
    void ApplySound();
    void BuildButtons();
    void LockPass();
    void AddWatchAd(GameObject* parent, int position);
    void ShowResult(GameObject* tile, int level);
    void ShowCurrentLevel();
    void HideCurrentLevel();
    void RewardedVideoClosed(bool completed);
    void ShowMessage(const std::string& text);
    std::string Describe() const;

    std::vector<Ref<Button>> LevelButtons_;
    int currentIndex_ = 0;
    int unlockedLevels = 0;
    int PlayableLevels = 0;
    int levelToUnlock_ = 0;
    Ref<GameObject> watchAdInstance_;
    struct Handler {
        Ref<Button> button;
        int id;
    };
    std::vector<Handler> handlers_;
};

}  // namespace kestra

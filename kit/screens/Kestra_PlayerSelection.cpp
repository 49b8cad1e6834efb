// The character selection panel. Index: widget helpers; opening the panel (PlayerSelection);
// the figures framed in the view (Update, FrameModels); who is owned and what opens a character
// (InRoster, ModeLocked, LevelConditionMet); the list and the shown character's information
// (SetPlayers, GetPlayerInfo, Previous, Next); buying (Buy, PurchaseItem); playing with one
// (PlayLevel, LockedReason); closing (ClosePanel); the camera's glides (LerpCamera, Glide).
#include "kit/screens/Kestra_PlayerSelection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/economy/Kestra_ModeManager.h"
#include "kit/economy/Kestra_PlayerManager.h"
#include "kit/session/GunHandling.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/io/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelAsset.h"
#include "platform/render/ModelRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace kestra {

namespace {

// Accepts a null object or one without a button, so callers can pass an unassigned arrow straight
// in.
void SetInteractable(GameObject* o, bool on) {
    if (!o) return;
    if (Button* b = o->GetComponent<Button>()) b->SetInteractable(on);
}

// The box is the label's parent object, shown and hidden together with the text. Null when there
// is no label or it has no parent.
GameObject* InfoBox(Text* info) {
    if (!info) return nullptr;
    Transform* parent = info->gameObject()->transform().parent();
    return parent ? parent->gameObject() : nullptr;
}

// `line` after `text`; a line that starts with a line break starts none on an empty label.
std::string AppendLine(const std::string& text, std::string line) {
    // On an empty label "\n500 Coins Required" becomes "500 Coins Required"; after other text the
    // break stays and puts the line below it.
    if (text.empty())
        while (!line.empty() && line.front() == '\n') line.erase(line.begin());
    return text + line;
}

// Normalised linear interpolation, along the shorter way round.
Quat Nlerp(Quat a, Quat b, float t) {
    // A quaternion and its negative are the same rotation. A negative dot product means the blend
    // would take the long way, so b is flipped first.
    if (a.Dot(b) < 0) b = Quat(-b.x, -b.y, -b.z, -b.w);
    // The straight blend falls inside the unit sphere and must be normalised to be a rotation
    // again: halfway between two rotations 90 degrees apart its length is about 0.92.
    return Quat(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
        .Normalized();
}

}  // namespace

std::string Kestra_PlayerSelection::Describe() const {
    return "Kestra_PlayerSelection on '" + gameObject()->name + "'";
}

// Opens the panel, and the order matters: SetPlayers fills the lock flags and condition lines that
// GetPlayerInfo shows, and FrameModels moves the viewpoints before the camera is put on one.
void Kestra_PlayerSelection::PlayerSelection() {
    if (GameObject* panel = BuyPanel.Get()) panel->SetActive(true);
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    SetPlayers();
    // Stays on after the first opening; from then on Update goes by whether the panel is active.
    frameViewpoints_ = true;
    FrameModels();
    // The panel opens on the character shown, not on a glide across the menu's world.
    if (!Players.empty()) current = std::clamp(current, 0, static_cast<int>(Players.size()) - 1);
    GameObject* camera = Camera.Get();
    // Players and GunsPositions are separate lists that may differ in length, so the index is
    // checked against this one as well.
    if (camera && current >= 0 && current < static_cast<int>(GunsPositions.size()))
        if (Transform* view = GunsPositions[current].Get())
            camera->transform().SetPositionAndRotation(view->position(), view->rotation());
    // Also starts a glide, which ends on its first step because the camera already stands at its
    // target.
    GetPlayerInfo();
}

// Framing is repeated each frame while the panel is up, so the viewpoints follow a change in the
// window's shape.
void Kestra_PlayerSelection::Update() {
    GameObject* panel = BuyPanel.Get();
    if (frameViewpoints_ && panel && panel->activeInHierarchy()) FrameModels();
}

// For each character, joins the world bounds of its models, moves them over the stand the first
// time, then backs the viewpoint off along its own view direction until the box fits. The
// viewpoint's rotation is left as it is.
void Kestra_PlayerSelection::FrameModels() {
    GameObject* cameraObject = Camera.Get();
    // The type needs its namespace because the member named Camera hides it here.
    const kestra::Camera* lens = cameraObject ? cameraObject->GetComponent<kestra::Camera>() : nullptr;
    // A changed number of characters clears all the marks. Centring a model again is harmless,
    // since its shift then comes out near zero.
    if (centred_.size() != Players.size()) centred_.assign(Players.size(), false);
    for (size_t i = 0; i < Players.size(); ++i) {
        GameObject* stand = Players[i].PlayerObject.Get();
        if (!stand) continue;
        // The model's bounds in the world, from the rest bounds of every model under the stand.
        Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
        // Starts inverted, lowest above highest, so the first corner replaces both.
        Vec3 hi = lo * -1.0f;
        bool any = false;
        for (ModelRenderer* r : stand->GetComponentsInChildren<ModelRenderer>(true)) {
            if (!r->model) continue;
            const Vec3 a = r->model.asset->boundsMin, b = r->model.asset->boundsMax;
            const Transform& t = r->gameObject()->transform();
            // The three bits of c choose the low or high side per axis: c = 5 takes b.x, a.y and
            // b.z. All eight corners are needed because rotation can make any of them the
            // outermost.
            for (int c = 0; c < 8; ++c) {
                const Vec3 p = t.TransformPoint({c & 1 ? b.x : a.x, c & 2 ? b.y : a.y, c & 4 ? b.z : a.z});
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
            any = true;
        }
        // Without a model lo and hi still hold their inverted start values, and no centre can be
        // taken from them.
        if (!any) continue;
        Vec3 centre = (lo + hi) * 0.5f;
        if (!centred_[i]) {
            // Over the middle of the turntable: the stand's own position.
            centred_[i] = true;
            // Sideways only, so the model keeps its height. With the stand at x = 2 and the box
            // centre at x = 2.3, the models move by -0.3. The children move and the stand doesn't,
            // as it is the point they are centred on.
            const Vec3 shift{stand->transform().position().x - centre.x, 0,
                             stand->transform().position().z - centre.z};
            for (Transform* child : stand->transform().children())
                if (!child->gameObject()->GetComponentsInChildren<ModelRenderer>(true).empty())
                    child->SetPosition(child->position() + shift);
            // lo and hi keep their old place; below only their difference is used, which the shift
            // doesn't change.
            centre = centre + shift;
        }
        // Checked after the centring, so a model is centred even when it has no viewpoint or there
        // is no camera.
        if (!lens || i >= GunsPositions.size()) continue;
        Transform* view = GunsPositions[i].Get();
        if (!view) continue;
        // The box's half extents across the view and up it, and its half depth along it.
        const Vec3 forward = view->forward();
        const Vec3 up = view->up();
        const Vec3 right = view->right();
        const Vec3 half = (hi - lo) * 0.5f;
        // Half the box's length along a unit axis, whichever way the axis points. Half extents
        // (0.5, 0.9, 0.3) along (0.6, 0, 0.8) give 0.3 + 0 + 0.24 = 0.54.
        auto across = [&](Vec3 axis) {
            return std::fabs(axis.x) * half.x + std::fabs(axis.y) * half.y + std::fabs(axis.z) * half.z;
        };
        // The field of view is taken as the full vertical angle in degrees: 60 becomes 0.524
        // radians.
        const float halfV = lens->fieldOfView * 0.5f * 3.14159265f / 180.0f;
        // The aspect applies to the tangent, not the angle: 60 degrees at 16:9 gives a horizontal
        // half angle of about 45.7 degrees. The floor of 0.1 keeps it above zero, as its tangent
        // is divided by below.
        const float halfH = std::atan(std::tan(halfV) * std::max(lens->aspect(), 0.1f));
        // Half the depth is added so that the box's near side fits too, and the more demanding of
        // width and height decides. With the angles above and a box 0.5 wide, 0.9 high and 0.3
        // deep, all halves, width needs about 1.2 and height about 5.0, so the distance is about
        // 5.3. The viewpoint then drops by 6 percent of the half view height at that distance,
        // about 0.18.
        const float distance = across(forward) + std::max(across(right) / std::tan(halfH * kFrameWidth),
                                                          across(up) / std::tan(halfV * kFrameHeight));
        // A little above the middle of the view: the info box and the buttons take its lower part.
        view->SetPosition(centre - forward * distance - up * (distance * std::tan(halfV) * 0.06f));
    }
}

// Before SetPlayers has fetched the roster nobody counts as owned.
bool Kestra_PlayerSelection::InRoster(int player) const {
    return unlockedPlayers &&
           std::find(unlockedPlayers->begin(), unlockedPlayers->end(), player) != unlockedPlayers->end();
}

// A missing manager or an unknown mode counts as locked. A false result therefore promises that
// both the manager and the mode's data exist.
bool Kestra_PlayerSelection::ModeLocked(const PlayerAttributes& p) const {
    Kestra_ModeManager* modes = Kestra_ModeManager::Instance();
    return !modes || modes->ChecklockMode(ToString(p.modeType)) || !modes->GetMode_Data(ToString(p.modeType));
}

bool Kestra_PlayerSelection::LevelConditionMet(const PlayerAttributes& p, const Unlock_Conditions& c) const {
    // Must come first: it is what allows the two pointers below to be used without a test.
    if (ModeLocked(p)) return false;
    const Modes_Data* mode = Kestra_ModeManager::Instance()->GetMode_Data(ToString(p.modeType));
    // Strictly more than the amount: an amount of 4 needs 5 open levels, which agrees with the
    // text "Unlock Level 5" from SetPlayers.
    return mode->unlockedLevels > c.amount;
}

// Works out each character's lock flag and the info line of each condition. Buy, GetPlayerInfo and
// LockedReason show those lines, so this has to run before them.
void Kestra_PlayerSelection::SetPlayers() {
    Kestra_PlayerManager& roster = Kestra_PlayerManager::Instance();
    unlockedPlayers = roster.UnlockedPlayers;
    for (size_t i = 0; i < Players.size(); ++i) {
        PlayerAttributes& p = Players[i];
        const int index = static_cast<int>(i);
        // A character without conditions is free and is entered in the roster the first time it is
        // met.
        if (p.conditions.empty() && !InRoster(index)) {
            p.Locked = false;
            roster.UnlockPlayer(index);
        } else {
            const std::string mode = ToString(p.modeType);
            for (Unlock_Conditions& c : p.conditions) {
                switch (c.requiredType) {
                    case RequiredType::Gems:
                        c.info = "\n" + std::to_string(c.amount) + " Gems Required";
                        break;
                    case RequiredType::Coins:
                        c.info = "\n" + std::to_string(c.amount) + " Coins Required";
                        break;
                    case RequiredType::Level:
                        // An amount of 0 or 1 is worded as opening the mode itself. Larger ones
                        // name the mode and a number of levels, or for the Default mode the level
                        // after the amount.
                        if (c.amount <= 1)
                            c.info = "Unlock " + mode + " Mode";
                        else if (p.modeType != ModeTypes::Default)
                            c.info = "Unlock " + mode + " Mode " + std::to_string(c.amount) + " Levels";
                        else
                            c.info = "Unlock Level " + std::to_string(c.amount + 1);
                        break;
                }
                // Coin and gem conditions don't touch the flag: a character with a price alone
                // keeps the Locked value it was given until the roster holds it.
                if (c.requiredType != RequiredType::Level) continue;
                // A met level condition doesn't open the character by itself. Unless it is owned,
                // the flag stays as it was and Buy still has to obtain it.
                if (!LevelConditionMet(p, c))
                    p.Locked = true;
                else if (InRoster(index))
                    p.Locked = false;
            }
        }
        // The roster has the last word: an owned character stays open even when a level condition
        // above has just locked it.
        if (InRoster(index)) p.Locked = false;
    }
}

// Redraws everything about the current character and sends the camera to it. Browsing, buying and
// opening the panel all end here.
void Kestra_PlayerSelection::GetPlayerInfo() {
    if (Players.empty()) {
        Log::Error(Describe() + " has no Players to show");
        return;
    }
    // Previous and Next change the index without a check and rely on this: stepping back from 0
    // gives -1, which becomes 0 again.
    current = std::clamp(current, 0, static_cast<int>(Players.size()) - 1);
    // All the figures stay visible; it is the camera's place that picks out the current one.
    for (PlayerAttributes& p : Players)
        if (GameObject* model = p.PlayerObject.Get()) model->SetActive(true);
    // Ends the glide still running, including the one back to rest from ClosePanel, so that only
    // one moves the camera.
    StopAllCoroutines();
    StartCoroutine(LerpCamera());

    const PlayerAttributes& p = Players[current];
    if (Text* name = Selection_UI.NameText.Get()) name->SetText(p.Name);
    if (Text* description = Selection_UI.DescriptionText.Get()) {
        // The line on how the gun handles comes from the gun's own data, under what it is.
        std::string text = p.description;
        if (GameObject* model = p.PlayerObject.Get())
            if (const auto* handling = model->GetComponentInChildren<GunHandling>(true))
                text += (text.empty() ? "" : "\n") + handling->Summary() + ".";
        description->SetText(text);
    }
    Text* info = Selection_UI.InfoText.Get();
    GameObject* infoBox = InfoBox(info);
    if (p.Locked) {
        if (GameObject* buy = Selection_UI.BuyButton.Get()) buy->SetActive(true);
        if (info) info->SetText("");
        if (ShowUnlockConditions) {
            for (const Unlock_Conditions& c : p.conditions) {
                if (info) {
                    // A price is added below what the label holds, while a level line replaces it.
                    // A level condition listed before a price therefore shows both, as in "Level
                    // Unlocked" with "500 Coins Required" under it.
                    if (c.requiredType != RequiredType::Level)
                        info->SetText(AppendLine(info->text, c.info));
                    else if (ModeLocked(p))
                        info->SetText(c.info);
                    else if (LevelConditionMet(p, c))
                        info->SetText("Level Unlocked");
                    else
                        info->SetText(c.info);
                }
                if (infoBox) infoBox->SetActive(true);
            }
        }
    } else {
        if (GameObject* buy = Selection_UI.BuyButton.Get()) buy->SetActive(false);
        if (info) info->SetText("");
        if (infoBox) infoBox->SetActive(false);
    }
    // Each arrow is off at its end of the list, so with a single character both are.
    SetInteractable(Selection_UI.PrevBtn.Get(), current > 0);
    SetInteractable(Selection_UI.NextBtn.Get(), current != static_cast<int>(Players.size()) - 1);
}

void Kestra_PlayerSelection::Previous() {
    --current;
    GetPlayerInfo();
}

void Kestra_PlayerSelection::Next() {
    ++current;
    GetPlayerInfo();
}

// Goes through all the conditions before anything is paid, so the result panel can list what is
// still lacking; one unmet condition stops the purchase.
void Kestra_PlayerSelection::Buy() {
    if (current < 0 || current >= static_cast<int>(Players.size())) return;
    Text* message = Selection_UI.BuyMessage.Get();
    if (message) {
        // Red for the reasons of a refusal; PurchaseItem turns it green on success.
        message->color = Color(1, 0, 0, 1);
        message->SetText("");
    }
    if (GameObject* result = Selection_UI.BuyPanel.Get()) result->SetActive(true);
    Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance();
    bool allMet = true;
    int price = 0;
    RequiredType currency = RequiredType::Coins;
    const PlayerAttributes& p = Players[current];
    for (const Unlock_Conditions& c : p.conditions) {
        if (c.requiredType == RequiredType::Level) {
            if (!LevelConditionMet(p, c)) {
                if (message) message->SetText(c.info);
                allMet = false;
            }
            continue;
        }
        // Without an inventory the total is 0, so any price above zero is refused.
        const int total = !inventory                              ? 0
                          : c.requiredType == RequiredType::Coins ? inventory->Coins()
                                                                  : inventory->Gems();
        if (total < c.amount) {
            if (message) message->SetText(AppendLine(message->text, c.info));
            allMet = false;
        } else if (allMet) {
            price = c.amount;
            currency = c.requiredType;
        }
    }
    // When only level conditions apply, the price is still 0 and the character is obtained without
    // payment.
    if (allMet) PurchaseItem(price, currency);
}

// Pays, enters the character in the roster, redraws and saves. The balance isn't compared with the
// amount here, so a caller must have done that, as Buy does.
void Kestra_PlayerSelection::PurchaseItem(int CurrencyAmount, RequiredType type) {
    if (current < 0 || current >= static_cast<int>(Players.size())) return;
    // Content refuses a negative amount at load; one set otherwise would pay the player instead.
    if (CurrencyAmount < 0) {
        Log::Error("Kestra_PlayerSelection on '" + gameObject()->name + "': Players[" +
                   std::to_string(current) + "] costs " + std::to_string(CurrencyAmount) +
                   ", a negative amount; not bought");
        return;
    }
    if (Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance()) {
        // Spending is adding a negative amount: a price of 500 calls AddCoin(-500).
        if (type == RequiredType::Coins)
            inventory->AddCoin(-CurrencyAmount);
        else
            inventory->AddGems(-CurrencyAmount);
    }
    Kestra_PlayerManager::Instance().UnlockPlayer(current);
    Players[current].Locked = false;
    // Needs the cleared Locked flag, so that it hides the buy button and the info box.
    GetPlayerInfo();
    if (Text* message = Selection_UI.BuyMessage.Get()) {
        message->color = Color(0, 1, 0, 1);
        message->SetText("Purchased Successfully");
    }
    // Comes last, when the payment and the roster entry have both been made.
    Kestra_SaveLoad::SaveProgress();
}

// Confirms the shown character and closes the panel; it loads no scene itself. With no valid
// character the panel just closes and the stored choice stays.
void Kestra_PlayerSelection::PlayLevel() {
    if (current < 0 || current >= static_cast<int>(Players.size())) {
        ClosePanel();
        return;
    }
    const PlayerAttributes& p = Players[current];
    if (p.Locked) {
        // The choice stays as it was; the player is told what this one takes.
        if (Text* message = Selection_UI.BuyMessage.Get()) {
            message->color = Color(1, 0.85f, 0.4f, 1);
            message->SetText(p.Name + " is locked: " + LockedReason(p));
        }
        if (GameObject* result = Selection_UI.BuyPanel.Get()) result->SetActive(true);
        return;
    }
    // Stored before closing, because ClosePanel runs the PanelClosed handlers and they should find
    // the new choice.
    Prefs::SetInt(kPlayerKey, current);
    ClosePanel();
}

// Joins the conditions into one line, such as "Unlock Level 5, 500 Coins Required". Passing each
// through AppendLine with empty text strips its leading line break.
std::string Kestra_PlayerSelection::LockedReason(const PlayerAttributes& p) const {
    std::string reason;
    for (const Unlock_Conditions& c : p.conditions) {
        std::string line = AppendLine({}, c.info);
        if (c.requiredType == RequiredType::Level && !ModeLocked(p) && LevelConditionMet(p, c))
            line = "Level Unlocked, obtain it with Buy";
        if (line.empty()) continue;
        reason += (reason.empty() ? "" : ", ") + line;
    }
    // A locked character without any condition text still gets an answer.
    return reason.empty() ? "obtain it with Buy" : reason;
}

// The running glide is stopped before the one back begins, and the handlers are called last, with
// the panel already hidden.
void Kestra_PlayerSelection::ClosePanel() {
    if (GameObject* panel = BuyPanel.Get()) panel->SetActive(false);
    StopAllCoroutines();
    StartCoroutine(LerpCameraDefault());
    PanelClosed.Invoke();
}

Routine Kestra_PlayerSelection::LerpCamera() {
    Ref<Transform> target;
    if (current >= 0 && current < static_cast<int>(GunsPositions.size())) target = GunsPositions[current];
    // The error is only logged; Glide ends at once on an empty target and the camera stays where
    // it is.
    if (!target.Get())
        Log::Error(Describe() + ": no GunsPositions entry for character " + std::to_string(current));
    co_await Glide(target);
}

Routine Kestra_PlayerSelection::LerpCameraDefault() {
    co_await Glide(DefaultPositions);
}

// Covers a share of the remaining way each frame, so the camera starts fast and slows down. Camera
// and target are looked up anew each time, as either may vanish and FrameModels may move the
// viewpoint.
Routine Kestra_PlayerSelection::Glide(Ref<Transform> target) {
    while (true) {
        GameObject* camera = Camera.Get();
        Transform* to = target.Get();
        if (!camera || !to) co_return;
        Transform& from = camera->transform();
        // A share of the rest never quite arrives, so the last 0.06 is jumped, and the rotation is
        // set exactly with it.
        if (Distance(from.position(), to->position()) <= kArriveDistance) {
            from.SetPositionAndRotation(to->position(), to->rotation());
            co_return;
        }
        // A frame of 1/60 second covers 1.5 percent of the rest, so a way of 6 units takes about 5
        // seconds. The clamp stops a frame longer than about 1.1 seconds from overshooting.
        const float t = Clamp01(Time::deltaTime() * kGlideRate);
        from.SetPositionAndRotation(Lerp(from.position(), to->position(), t),
                                    Nlerp(from.rotation(), to->rotation(), t));
        co_await NextFrame();
    }
}

}  // namespace kestra

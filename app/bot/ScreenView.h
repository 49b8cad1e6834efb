// What the autoplay bot sees of the running game, read as a player reads the screen: the
// buttons that a press would reach now (with their names, captions and centres), the enemies
// standing in the main camera's view (with their screen points) and the aiming cursor.
// Screen points are in input pixels: origin bottom-left, y upwards.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace kestra {

class Engine;
class GameObject;

struct ButtonView {
    GameObject* object = nullptr;
    std::string name;     // the object's own name
    std::string caption;  // the first label under it; empty without one
    Vec2 centre{};
    bool interactable = false;  // a press at its centre reaches it and it takes the press
    bool enabled = false;       // it looks pressable, though something may cover it now
};

struct EnemyView {
    GameObject* object = nullptr;
    Vec2 screen{};        // where its body shows on the screen
    float depth = 0;      // distance in front of the camera
    bool aiming = false;  // it has raised its gun at the player (its shot is on the way)
};

// Every active button or toggle on an active canvas whose centre lies on the screen, in scene
// order.
std::vector<ButtonView> VisibleButtons(Engine& engine);
// Live enemies (active objects tagged "Enemy") in front of the main camera and on the screen:
// those aiming at the player first (a player sees the gun raised), then the one nearest the
// middle of the screen.
std::vector<EnemyView> EnemiesInView(Engine& engine);
// The screen point of the player's aiming cursor while it shows; none while it is hidden or
// the scene has no weapon.
std::optional<Vec2> AimCursor(Engine& engine);
// The object's direct child named `name` when that child is active; nullptr otherwise.
GameObject* ActiveChild(GameObject* parent, const std::string& name);
// Lower-case copy, for matching names and captions.
std::string Folded(const std::string& text);

}  // namespace kestra

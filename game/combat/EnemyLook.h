// Dresses an enemy figure for the mode being played: at creation it gives the ModelRenderer on
// its object one of the models listed for the session's mode, picked by the name of the enemy
// it belongs to (its parent's: "Enemy A", "Enemy B" ...), so that one level shows a mix of
// figures and every run the same one at the same place. A mode with no list keeps the model
// the renderer has. Only the look changes: colliders, muzzle and animator stay the enemy's.
//
// The figure faces the way its enemy faces (+z, where its muzzle is), so that it aims at the one
// the enemy turns to and falls backwards away from him. Until the enemy first turns, the figure
// alone faces the camera (the rider coming on), then it turns back with the enemy.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Model.h"

namespace kestra {

struct ModeLooks {
    std::string mode;  // a mode's name, as the session holds it
    std::vector<Model> models;
};

class EnemyLook : public Component {
  public:
    std::vector<ModeLooks> looks;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    bool watching_ = false;  // turned to the camera, until the enemy turns
    Quat enemyRotation_{};   // the enemy's when the figure turned
};

}  // namespace kestra

// Dresses an enemy figure for the mode being played: at creation it gives the ModelRenderer on
// its object one of the models listed for the session's mode, picked by the name of the enemy
// it belongs to (its parent's: "Enemy A", "Enemy B" ...), so that one level shows a mix of
// figures and every run the same one at the same place. A mode with no list keeps the model
// the renderer has.
//
// The figure is its enemy's body and never turns apart from it, so that the enemy's collider,
// muzzle and animator face where the figure does. Before it first fires, the enemy (the parent,
// tagged "Enemy" or carrying an EnemyFire) is turned once, about the vertical, to face the
// camera (the rider coming on); Fire turns it to the one it shoots at, and a felled figure falls
// backwards, away from him. The enemy's FirePos is kept on the figure's "Muzzle" node, the end
// of the gun as the clips move it, so that its bullets and its flash leave from the gun; a model
// without that node leaves FirePos where the enemy has it.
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
    void LateUpdate() override;

  private:
    // The enemy this figure is the body of: its parent, when that is an enemy.
    GameObject* Enemy() const;
};

}  // namespace kestra

/*
 * Awake picks the figure's model, Start turns the enemy's body once toward the camera, and
 * LateUpdate carries FirePos along with the figure's muzzle node. The turn is applied to the
 * parent, so the figure follows as its child.
 */
#include "game/combat/EnemyLook.h"

#include "game/combat/EnemyFire.h"
#include "kit/session/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelAsset.h"
#include "platform/render/ModelRenderer.h"

namespace kestra {

void EnemyLook::Awake() {
    auto* renderer = gameObject()->GetComponent<ModelRenderer>();
    if (!renderer) return;
    const std::string& mode = GameManager::Instance().CurrentMode;
    for (const ModeLooks& entry : looks) {
        if (entry.mode != mode || entry.models.empty()) continue;
        Transform* parent = transform()->parent();
        const std::string& key = parent ? parent->gameObject()->name : gameObject()->name;
        size_t pick = 0;
        // A hash of the name, so the choice needs no stored state: "AB" gives 65 * 31 + 66 = 2081,
        // and with three models 2081 % 3 picks index 2. Reading bytes as unsigned gives the same
        // pick whether or not plain char is signed.
        for (unsigned char c : key) pick = pick * 31 + c;
        const Model& model = entry.models[pick % entry.models.size()];
        if (model) renderer->model = model;
        return;
    }
}

GameObject* EnemyLook::Enemy() const {
    Transform* parent = transform()->parent();
    if (!parent) return nullptr;
    GameObject* enemy = parent->gameObject();
    return enemy->CompareTag("Enemy") || enemy->GetComponent<EnemyFire>() ? enemy : nullptr;
}

void EnemyLook::Start() {
    GameObject* enemy = Enemy();
    Camera* cam = Camera::main();
    if (!enemy || !cam) return;
    // A target already given means Fire has turned the body; facing the camera now would undo
    // that.
    if (auto* fire = enemy->GetComponent<EnemyFire>(); fire && fire->aimTarget()) return;  // turned to fire
    Transform& body = enemy->transform();
    Vec3 to = cam->transform()->position() - body.position();
    // Dropping the height keeps the body upright when the camera is higher or lower.
    to.y = 0;
    if (to.SqrLength() < 1e-6f) return;
    body.SetRotation(Quat::LookRotation(to.Normalized(), Vec3::Up()));
}

void EnemyLook::LateUpdate() {
    GameObject* enemy = Enemy();
    auto* fire = enemy ? enemy->GetComponent<EnemyFire>() : nullptr;
    Transform* muzzle = fire ? fire->FirePos.Get() : nullptr;
    auto* renderer = gameObject()->GetComponent<ModelRenderer>();
    if (!muzzle || !renderer || !renderer->model) return;
    const int node = renderer->model.asset->FindNode("Muzzle");
    const std::vector<Mat4>& nodes = renderer->nodeMatrices();
    if (node < 0 || static_cast<size_t>(node) >= nodes.size()) return;
    const Mat4 world = transform()->localToWorldMatrix() * nodes[static_cast<size_t>(node)];
    muzzle->SetPosition(world.MultiplyPoint({}));
    // The matrix may carry scale, so both axes are normalised before use, and the rotation is left
    // alone if either has collapsed to nothing.
    Vec3 forward = world.MultiplyVector(Vec3::Forward()), up = world.MultiplyVector(Vec3::Up());
    if (forward.SqrLength() > 1e-12f && up.SqrLength() > 1e-12f)
        muzzle->SetRotation(Quat::LookRotation(forward.Normalized(), up.Normalized()));
}

}  // namespace kestra

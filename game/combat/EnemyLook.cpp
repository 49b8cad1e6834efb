#include "game/combat/EnemyLook.h"

#include "kit/session/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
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
        for (unsigned char c : key) pick = pick * 31 + c;
        const Model& model = entry.models[pick % entry.models.size()];
        if (model) renderer->model = model;
        return;
    }
}

void EnemyLook::Start() {
    Transform* enemy = transform()->parent();
    Camera* cam = Camera::main();
    if (!enemy || !cam) return;
    Vec3 to = cam->transform()->position() - transform()->position();
    to.y = 0;
    if (to.SqrLength() < 1e-6f) return;
    enemyRotation_ = enemy->rotation();
    transform()->SetLocalRotation(enemyRotation_.Inverse() * Quat::LookRotation(to.Normalized(), Vec3::Up()));
    watching_ = true;
}

void EnemyLook::Update() {
    if (!watching_) return;
    Transform* enemy = transform()->parent();
    if (!enemy || Angle(enemy->rotation(), enemyRotation_) < 0.5f) return;
    transform()->SetLocalRotation(Quat::Identity());
    watching_ = false;
}

}  // namespace kestra

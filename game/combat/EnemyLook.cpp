#include "game/combat/EnemyLook.h"

#include "kit/session/GameManager.h"
#include "platform/core/Transform.h"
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

}  // namespace kestra

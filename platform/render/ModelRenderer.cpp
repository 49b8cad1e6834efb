/*
 * Turns model names into loaded assets and animates them on an object. LoadModel is the common
 * path for Model::Load, which logs a failure, and for the codec, which reports it to the decode
 * context. Each Update samples the current clip into pose_, lets Blend mix in the earlier pose,
 * and has Apply derive matrices_ from the result. That order matters, because NodeWorldPosition
 * reads the matrices and not the pose.
 */
#include "platform/render/ModelRenderer.h"

#include <algorithm>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/motion/Animator.h"
#include "platform/physics/BoxCollider.h"

namespace kestra {

Model LoadModel(const std::string& name, std::string* error) {
    Engine* engine = Engine::Current();
    if (!engine) {
        if (error) *error = "no engine to find model '" + name + "' in";
        return {};
    }
    auto file = engine->content().ResolveAsset("models", name, ".glb", "model", error);
    if (!file) return {};
    std::string why;
    auto asset = LoadModelFile(*file, &why);
    if (!asset) {
        if (error) *error = "model '" + name + "' does not load: " + why;
        return {};
    }
    return {name, asset};
}

Model Model::Load(const std::string& name) {
    std::string error;
    Model m = LoadModel(name, &error);
    if (!m) Log::Error(error);
    return m;
}

void Codec<Model>::Decode(const Value& v, Model& out, DecodeContext& ctx) {
    if (v.IsNull()) {
        out = {};
        return;
    }
    if (!v.IsString()) return codec::TypeError(v, "a model name under content/models", ctx);
    std::string error;
    Model m = LoadModel(v.AsString(), &error);
    // On failure `out` keeps its former value; only null clears it.
    if (!m) return ctx.Error(error);
    out = m;
}

// Drops everything tied to the former asset, since clip_ points into it and pose_ is sized by its
// nodes. Any blend is dropped too, so Stop jumps to the rest pose.
void ModelRenderer::Reset() {
    built_ = model.asset.get();
    pose_ = built_ ? built_->RestPose() : ModelPose{};
    playing_.clear();
    clip_ = nullptr;
    time_ = 0;
    blend_ = -1;
    Apply();
}

void ModelRenderer::Apply() {
    if (!built_) {
        matrices_.clear();
        return;
    }
    built_->NodeMatrices(pose_, matrices_);
}

void ModelRenderer::Awake() {
    Reset();
    if (fitCollider && built_) {
        if (auto* box = gameObject()->GetComponent<BoxCollider>()) {
            // Bounds from -1 to 3 on an axis give centre 1 and size 4.
            box->center = (built_->boundsMin + built_->boundsMax) * 0.5f;
            box->size = built_->boundsMax - built_->boundsMin;
        }
    }
    if (!clip.empty()) Play(clip);
}

// The name is taken by value because Reset clears playing_, which a caller may pass in through
// playing().
void ModelRenderer::Play(std::string clipName) {
    // The model field can be reassigned at any time; comparing pointers notices it before a clip
    // is looked up.
    if (built_ != model.asset.get()) Reset();
    if (!built_) {
        Log::Warning("ModelRenderer on '" + name() + "' has no model to play '" + clipName + "'");
        return;
    }
    const ModelClip* c = built_->FindClip(clipName);
    if (!c) {
        Log::Warning("model '" + model.name + "' has no clip '" + clipName + "'");
        return;
    }
    const bool blend = blendTime > 0 && pose_.rotation.size() == built_->nodes.size();
    // Saved before pose_ is overwritten. Playing during a blend therefore starts from the mixed
    // pose on show.
    if (blend) from_ = pose_;
    blend_ = blend ? 0 : -1;
    pose_ = built_->RestPose();
    clip_ = c;
    playing_ = clipName;
    // Decided here once: changing `loop` or loopClips later has no effect until the next Play.
    looping_ = loop || std::find(loopClips.begin(), loopClips.end(), clipName) != loopClips.end();
    time_ = 0;
    built_->Sample(*clip_, 0, pose_);
    Blend();
    Apply();
}

// Mixes the pose from before the clip into the clip's own, less as the blend goes on.
void ModelRenderer::Blend() {
    if (blend_ < 0) return;
    // With blendTime 0.2 and 0.05 seconds gone, w is 0.25, so the old pose still counts for three
    // quarters. At w = 0, right after Play, the old pose shows unchanged.
    float w = blendTime > 0 ? std::clamp(blend_ / blendTime, 0.0f, 1.0f) : 1;
    if (w >= 1 || from_.rotation.size() != pose_.rotation.size()) {
        blend_ = -1;
        return;
    }
    for (size_t i = 0; i < pose_.rotation.size(); ++i) {
        pose_.position[i] = Lerp(from_.position[i], pose_.position[i], w);
        pose_.rotation[i] = Slerp(from_.rotation[i], pose_.rotation[i], w);
        pose_.scale[i] = Lerp(from_.scale[i], pose_.scale[i], w);
    }
}

void ModelRenderer::Stop() {
    Reset();
}

Vec3 ModelRenderer::NodeWorldPosition(const std::string& node) const {
    int i = built_ ? built_->FindNode(node) : -1;
    // matrices_ is empty until Awake has run, hence the range check.
    if (i < 0 || static_cast<size_t>(i) >= matrices_.size()) return transform()->position();
    // The node's origin goes to model space first, then through the object's transform to the
    // world.
    return transform()->localToWorldMatrix().MultiplyPoint(
        matrices_[static_cast<size_t>(i)].MultiplyPoint({}));
}

// A clip shorter than its blend is not finished until the blend is, so Update keeps mixing towards
// the last frame.
bool ModelRenderer::finished() const {
    return clip_ && !looping_ && time_ >= clip_->duration && blend_ < 0;
}

void ModelRenderer::Update() {
    if (built_ != model.asset.get()) Reset();
    if (!built_) return;
    if (followAnimator) {
        if (Animator* a = gameObject()->GetComponentInParent<Animator>()) {
            const std::string& state = a->CurrentStateName();
            if (state != animatorState_) {
                // Remembered even when the model has no clip of that name; the clip already
                // playing then carries on.
                animatorState_ = state;
                if (built_->FindClip(state)) Play(state);
            }
        }
    }
    if (!clip_) return;
    if (finished()) return;
    float dt = Time::deltaTime();
    time_ += dt * speed;
    float t = time_;
    // time_ itself keeps growing: at 5 seconds into a 2-second loop, t is 1 while clipTime() gives
    // 5.
    if (looping_ && clip_->duration > 0) t = std::fmod(time_, clip_->duration);
    built_->Sample(*clip_, std::min(t, clip_->duration), pose_);
    // The blend runs on unscaled frame time, so `speed` does not shorten it.
    if (blend_ >= 0) blend_ += dt;
    Blend();
    Apply();
}

}  // namespace kestra

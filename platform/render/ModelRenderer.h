// Draws a model (a glTF file under content/models) at its object's transform, lit like the
// built-in meshes; `color` tints the model's own base colours. It plays the model's animation
// clips: `clip` from creation, a clip by name with Play, and, while an Animator sits on the
// object or above it, the clip named like the animator's current state whenever that state is
// entered ("Death" plays the fall), blending from the pose before over blendTime. Headless runs
// read the model but draw nothing.
//
// fitCollider sizes a box collider on the same object to the model's rest bounds at creation.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Model.h"

namespace kestra {

class ModelRenderer : public Component {
  public:
    Model model;
    Color color = Color::White();
    bool lit = true;
    bool castShadows = true;  // false: takes shadows but casts none
    std::string clip;         // played from creation; empty: the rest pose
    bool loop = false;
    float speed = 1;
    bool followAnimator = true;
    // Seconds over which a newly played clip takes over from the pose shown before it (0: at
    // once), so that an animator's state changes blend instead of jumping.
    float blendTime = 0;
    // Clips that loop whenever they play (an idle), whatever `loop` says.
    std::vector<std::string> loopClips;
    bool fitCollider = false;

    // Plays a clip of the model from its start; an unknown name logs a warning naming the clip
    // and the model, and the pose stays as it is.
    void Play(std::string clipName);
    // Back to the rest pose.
    void Stop();
    void SetVisible(bool on) { SetEnabled(on); }
    void SetColor(Color c) { color = c; }

    const std::string& playing() const { return playing_; }
    float clipTime() const { return time_; }
    bool finished() const;
    const ModelPose& pose() const { return pose_; }
    // Every node's matrix relative to the object (empty without a model).
    const std::vector<Mat4>& nodeMatrices() const { return matrices_; }
    // Where a named node of the model is in the world, in the current pose (the tip of a gun, a
    // head to aim at); the object's own position when the model has no such node.
    Vec3 NodeWorldPosition(const std::string& node) const;

    void Awake() override;
    void Update() override;

  private:
    void Reset();
    void Apply();
    void Blend();

    const ModelAsset* built_ = nullptr;  // the asset pose_ was made for
    ModelPose pose_;
    std::vector<Mat4> matrices_;
    std::string playing_;
    const ModelClip* clip_ = nullptr;
    float time_ = 0;
    bool looping_ = false;  // the clip playing loops
    ModelPose from_;        // the pose a clip blends from
    float blend_ = -1;      // seconds into the blend; < 0: none
    std::string animatorState_;
};

}  // namespace kestra

/*
 * Computes world values by walking the parent chain on each call; nothing is cached, so a change
 * to an ancestor shows at once in its descendants. World setters convert into the parent's space
 * and store only local values. SetParent keeps the parent pointer, the parent's child list and the
 * world's list of roots in step, and the order within those lists is the sibling order.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace kestra {

const std::shared_ptr<int>& Transform::Token() const {
    return owner_->Token();
}

// A point in `t`'s space taken to the world: each transform of the chain in turn scales, rotates
// and offsets it, as its matrix would.
static Vec3 ToWorld(const Transform* t, Vec3 p) {
    // With scale 2, no rotation and position (5,0,0), the point (1,0,0) becomes (7,0,0), which the
    // parent then treats as a point in its own space.
    for (; t; t = t->parent()) p = t->localPosition() + t->localRotation() * p.Scale(t->localScale());
    return p;
}

// A world point taken into `t`'s space, undoing the chain from the root down; false when a scale
// of the chain has a zero part (no inverse).
static bool ToLocal(const Transform* t, Vec3& p) {
    // The ancestors go first: this transform's offset, rotation and scale can be undone only once
    // p is in the parent's space. On failure p may be left partly converted.
    if (t->parent() && !ToLocal(t->parent(), p)) return false;
    Vec3 s = t->localScale();
    if (s.x == 0 || s.y == 0 || s.z == 0) return false;
    Vec3 q = t->localRotation().Inverse() * (p - t->localPosition());
    p = {q.x / s.x, q.y / s.y, q.z / s.z};
    return true;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    return ToWorld(this, p);
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    Vec3 local = p;
    // With a zero scale in the chain the matrix inverse decides the result, and it is given the
    // untouched p because local may be half converted.
    return ToLocal(this, local) ? local : worldToLocalMatrix().MultiplyPoint(p);
}

Vec3 Transform::position() const {
    // localPosition_ is already in the parent's space, so the walk starts at the parent; this
    // object's own rotation and scale do not move its origin.
    return parent_ ? ToWorld(parent_, localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    // Each ancestor multiplies from the left, so its turn applies after those of the transforms
    // below it.
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quat world) {
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world.Normalized();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven scale
    // this is only an approximation.
    for (const Transform* p = parent_; p; p = p->parent_) s = s.Scale(p->localScale_);
    return s;
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = Mat4::TRS(localPosition_, localRotation_, localScale_);
    for (const Transform* p = parent_; p; p = p->parent_)
        m = Mat4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
    return m;
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation stays
    // as it is.
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vec3 e, Space space) {
    Quat q = Quat::Euler(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // Normalizing keeps rounding errors from building up over repeated turns.
    if (space == Space::Self)
        localRotation_ = (localRotation_ * q).Normalized();
    else
        SetRotation(q * rotation());
}

void Transform::Translate(Vec3 d, Space space) {
    if (space == Space::Self)
        SetPosition(position() + TransformDirection(d));
    else
        SetPosition(position() + d);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A parent inside our own subtree would make a cycle.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;
    // World values are read before relinking, because afterwards they would be computed through
    // the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    World* world = owner_->world();
    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        world->RemoveRoot(owner_);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        world->AddRoot(owner_);
    }
    if (worldPositionStays) {
        // Runs after parent_ is switched, since both setters convert through the current parent.
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        // A world scale of 6 under a parent scale of 2 gives a local 3. Where the parent's scale
        // is practically zero, the world scale is stored undivided.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    // Activation follows the new parent.
    std::vector<GameObject*> changed;
    // Taken before the update below, which may change the flag; its opposite is then the new state
    // reported for the changed objects.
    bool wasActive = owner_->activeInHierarchy_;
    owner_->UpdateActiveInHierarchy(parent_ ? parent_->owner_->activeInHierarchy_ : true, changed);
    if (!changed.empty()) world->OnActivationChanged(changed, !wasActive);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        // Without a slash, substr takes the whole rest, and the path becomes empty below, which
        // ends the loop.
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner_->name == part) {
                // Among children of the same name the first in sibling order wins; the search does
                // not go back to try another if the rest of the path fails under it.
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // Still being at the start means the path was empty, which counts as not found.
    return t == this ? nullptr : const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return it == parent_->children_.end() ? -1 : static_cast<int>(it - parent_->children_.begin());
    }
    const auto& roots = owner_->world()->roots_;
    auto it = std::find(roots.begin(), roots.end(), owner_);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

template <class T>
static void MoveTo(std::vector<T>& list, T item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions after the removal: moving a to 1 in [a, b, c] gives [b, a, c].
    // Clamping to the shortened size allows an insert at the very end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}

void Transform::SetSiblingIndex(int index) {
    if (parent_)
        MoveTo(parent_->children_, this, index);
    else
        MoveTo(owner_->world()->roots_, owner_, index);
}

void Transform::SetAsLastSibling() {
    // Relies on MoveTo clamping the index to the end of the list.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform, so it counts as a child of itself; a null other gives
    // false.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so looping over the member itself would break the
    // iteration.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace kestra

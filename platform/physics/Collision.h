// What a contact report carries: the other collider and object, and the points of contact.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace kestra {

class Collider;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point;
    // Points away from the other collider, towards this one.
    Vec3 normal;
    // Distance between the shapes at this point; negative while they overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Given to OnCollisionEnter of every component on each of the two objects that began touching.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    std::vector<ContactPoint> contacts;

    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace kestra

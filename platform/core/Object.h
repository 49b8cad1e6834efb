// Identity and liveness shared by scene objects and components, and the generation-checked
// reference that every stored pointer to them goes through.
#pragma once

#include <cstdint>
#include <memory>

namespace kestra {

class Object {
  public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return id_; }
    // False once the object was destroyed (or is being torn down).
    bool IsAlive() const { return token_ != nullptr; }
    const std::shared_ptr<int>& Token() const { return token_; }

  protected:
    // Makes every Ref to this object read as none from now on.
    void Kill() { token_.reset(); }

  private:
    uint64_t id_;
    std::shared_ptr<int> token_;
};

// A reference that reads as none once its target is destroyed; never dangles.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = p->Token();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> token_;
};

}  // namespace kestra

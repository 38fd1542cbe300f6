#pragma once
// Base of scene objects and components: an instance id unique while the object lives, and the life token
// that checked handles (Ref) test.
#include <memory>

namespace engine {

namespace detail {
struct Life {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    // False once the object has been destroyed (at the end of the frame of the Destroy call).
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }

protected:
    // Copies share nothing with the original: a fresh id and life token (used by cloning).
    Object(const Object& other, int /*copyTag*/);

private:
    friend class Engine;
    int instanceId_;
    std::shared_ptr<detail::Life> life_;
};

// A checked handle: reads as empty (null) once its object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->LifeToken() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.Raw()), life_(o.Token()) {}

    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    void Reset() { ptr_ = nullptr; life_.reset(); }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    T* Raw() const { return ptr_; }
    const std::shared_ptr<detail::Life>& Token() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

}  // namespace engine

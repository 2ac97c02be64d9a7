// Checked handles. A Ref<T> to a destroyed object (or component) reads as empty at once, the
// moment destroy is called, though the memory lives on until the end of the frame. Game code keeps
// Refs to objects it found at creation; a stale Ref logs and never dangles.
#pragma once

#include <memory>

namespace eng {

/// Shared by an object and every handle to it; `alive` drops to false on destroy.
struct LifeToken {
    bool alive = true;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) setToken(p->lifeToken());
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()) {
        if (ptr_) setToken(ptr_->lifeToken());
    }

    /// The object, or nullptr once it was destroyed (or never set).
    /// Handles are read on the thread that owns the objects, so a token that has not expired
    /// cannot go while it is read: no reference is taken (locking the weak pointer cost two
    /// atomic operations on every read, and game code reads its handles many times a frame).
    T* get() const {
        if (!ptr_ || token_.expired()) return nullptr;
        return tokenSeen_->alive ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
        tokenSeen_ = nullptr;
    }

private:
    void setToken(const std::shared_ptr<LifeToken>& t) {
        token_ = t;
        tokenSeen_ = t.get();
    }

    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> token_;
    const LifeToken* tokenSeen_ = nullptr; // valid while token_ has not expired
};

} // namespace eng

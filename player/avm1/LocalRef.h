#pragma once
// A reference-counted pointer for objects only one thread ever touches, as
// every script value belongs to the thread that runs its machine. The count
// is a plain integer: copying a value costs no atomic operation, which a
// shared_ptr pays in any program that has started a thread.
#include <cstddef>
#include <utility>

namespace avm1 {

// The count a LocalRef keeps; objects it points to derive from this.
class LocalRefCounted {
 public:
  LocalRefCounted() = default;
  LocalRefCounted(const LocalRefCounted&) = delete;
  LocalRefCounted& operator=(const LocalRefCounted&) = delete;

 private:
  template <class T>
  friend class LocalRef;
  mutable std::size_t references_ = 0;
};

template <class T>
class LocalRef {
 public:
  LocalRef() = default;
  LocalRef(std::nullptr_t) {}
  LocalRef(const LocalRef& other) : object_(other.object_) { retain(); }
  LocalRef(LocalRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  LocalRef& operator=(LocalRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~LocalRef() {
    if (object_ && --object_->references_ == 0) delete object_;
  }

  // Takes a new object into the first reference.
  template <class... Args>
  static LocalRef make(Args&&... args) {
    LocalRef ref;
    ref.object_ = new T(std::forward<Args>(args)...);
    ref.retain();
    return ref;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  std::size_t useCount() const { return object_ ? object_->references_ : 0; }

 private:
  void retain() {
    if (object_) ++object_->references_;
  }
  T* object_ = nullptr;
};

}  // namespace avm1

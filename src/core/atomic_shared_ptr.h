#pragma once
// An atomic shared_ptr. Where the standard library has std::atomic<std::shared_ptr> (C++20)
// it is that; older libraries (the web build's libc++) get the same operations from the
// shared_ptr atomic free functions.

#include <atomic>
#include <memory>

namespace quorvale {

#if defined(__cpp_lib_atomic_shared_ptr)
template <class T>
using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;
#else
template <class T>
class AtomicSharedPtr {
 public:
  [[nodiscard]] std::shared_ptr<T> load() const { return std::atomic_load(&value_); }
  void store(std::shared_ptr<T> next) { std::atomic_store(&value_, std::move(next)); }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    return std::atomic_compare_exchange_weak(&value_, &expected, std::move(desired));
  }

 private:
  std::shared_ptr<T> value_;
};
#endif

}  // namespace quorvale

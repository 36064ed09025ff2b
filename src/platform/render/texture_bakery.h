#pragma once
// The city's surface pictures made ahead on another thread, with their mipmap levels.
// Generating one costs milliseconds, and a driver making the levels can cost tens more the
// first time (llvmpipe compiles code for it); made while the splash shows, they are ready
// before the first scene that uses them, and its first frame only uploads them. A picture not made
// yet is made on the spot by the thread that asks (the worker skips it), so asking never waits for
// the worker. Without threads (the web build) every picture is made on demand, as before.

#include <array>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/texture_kind.h"

namespace qv::render {

class TextureBakery {
 public:
  explicit TextureBakery(int size) : size_(size) {}
  ~TextureBakery();
  TextureBakery(const TextureBakery&) = delete;
  TextureBakery& operator=(const TextureBakery&) = delete;

  // Starts making every kind, in order, on a worker; a second call does nothing.
  void startAhead();
  // The picture of `kind` with its mipmap levels (moved out: the caller uploads them and keeps
  // no copy); empty for TextureKind::none or a size the generator refuses.
  [[nodiscard]] std::vector<Image> take(TextureKind kind);

 private:
  enum class State { waiting, making, made, taken };
  struct Slot {
    State state = State::waiting;
    std::vector<Image> levels;
  };
  void bakeAll();
  [[nodiscard]] std::vector<Image> make(TextureKind kind) const;
  static std::size_t indexOf(TextureKind kind) { return static_cast<std::size_t>(kind); }

  int size_;
  std::mutex mutex_;
  std::condition_variable made_;
  std::array<Slot, kProceduralTextureKinds.size() + 1> slots_;  // by TextureKind, none first
  std::atomic<bool> stop_{false};
  std::future<void> worker_;
};

}  // namespace qv::render

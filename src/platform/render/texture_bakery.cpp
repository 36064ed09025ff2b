#include "platform/render/texture_bakery.h"

#include <system_error>

#include "platform/compat/worker_threads.h"
#include "platform/render/procedural_textures.h"

namespace qv::render {

TextureBakery::~TextureBakery() {
  stop_ = true;
  if (worker_.valid()) worker_.wait();
}

void TextureBakery::startAhead() {
  // No threads (the web build): take() makes each picture when it is first asked for.
  if (worker_.valid() || !kWorkerThreads) return;
  try {
    worker_ = std::async(std::launch::async, [this] { bakeAll(); });
  } catch (const std::system_error&) {
    // No threads: take() makes each picture when it is first asked for.
  }
}

std::vector<Image> TextureBakery::make(TextureKind kind) const {
  Image image = generateTexture(kind, size_);
  if (image.empty()) return {};
  return mipChain(std::move(image));
}

void TextureBakery::bakeAll() {
  for (TextureKind kind : kProceduralTextureKinds) {
    if (stop_) return;
    Slot& slot = slots_[indexOf(kind)];
    {
      const std::lock_guard lock(mutex_);
      if (slot.state != State::waiting) continue;
      slot.state = State::making;
    }
    std::vector<Image> levels = make(kind);
    {
      const std::lock_guard lock(mutex_);
      slot.levels = std::move(levels);
      slot.state = State::made;
    }
    made_.notify_all();
  }
}

std::vector<Image> TextureBakery::take(TextureKind kind) {
  if (kind == TextureKind::none) return {};
  Slot& slot = slots_[indexOf(kind)];
  std::unique_lock lock(mutex_);
  // The worker on this very picture has it ready sooner than a second one made here.
  made_.wait(lock, [&] { return slot.state != State::making; });
  if (slot.state == State::made) {
    slot.state = State::taken;
    return std::move(slot.levels);
  }
  // Not made yet (the worker passes it over now), or taken before and wanted again.
  slot.state = State::taken;
  lock.unlock();
  return make(kind);
}

}  // namespace qv::render

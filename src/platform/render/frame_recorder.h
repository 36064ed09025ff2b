#pragma once
// The part of a renderer that checks and keeps a frame's draws until endFrame. Both the GL and
// the headless renderer use it, so they accept and refuse exactly the same calls.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/frame_settings.h"
#include "platform/render/handles.h"
#include "platform/render/quad_batcher.h"

namespace qv::render {

struct MeshDraw {
  MeshId mesh;
  MaterialId material;
  glm::mat4 model{1.0F};
  glm::vec4 tint{1.0F};
};

struct RecordedFrame {
  FrameSettings settings;
  std::vector<MeshDraw> meshes;
  std::vector<StaticBatchId> batches;
  OverlayGeometry overlay;
  std::uint32_t rejected = 0;
};

class FrameRecorder {
 public:
  // Refuses (and logs) settings that cannot make a picture; a frame still open is dropped.
  bool begin(const FrameSettings& settings);
  [[nodiscard]] bool active() const { return active_; }

  // True when a draw may be recorded: a frame is open and what it names exists. Otherwise the
  // draw is counted as rejected and the first few reasons are logged.
  bool admit(bool known, std::string_view what);

  [[nodiscard]] RecordedFrame& frame() { return frame_; }
  [[nodiscard]] const RecordedFrame& frame() const { return frame_; }

  // Closes the frame; false (logged) when none was open.
  bool end();

 private:
  void complain(std::string_view reason);

  RecordedFrame frame_;
  bool active_ = false;
  std::uint32_t complaints_ = 0;
};

}  // namespace qv::render

#pragma once
// A small parking scene built from the renderer's own primitives and surfaces: the picture
// the look test saves and the scene the frame-rate benchmarks draw. Not part of the game.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <vector>

#include "platform/render/renderer.h"

namespace qv::render {

class ShowcaseScene {
 public:
  // Creates its meshes, materials and static batch on `renderer`.
  explicit ShowcaseScene(Renderer& renderer);

  [[nodiscard]] bool ready() const { return batch_.valid(); }
  [[nodiscard]] FrameSettings frameSettings(glm::ivec2 viewport) const;
  // The HUD of a parking level: timer, stars, pause button, pedals, steering arrows.
  [[nodiscard]] std::vector<Quad2D> hud(glm::vec2 size) const;
  // One whole frame: beginFrame, the world, the HUD, endFrame.
  void drawFrame(Renderer& renderer, glm::ivec2 viewport) const;

 private:
  struct Part {
    MeshId mesh;
    MaterialId material;
    glm::mat4 local;
  };
  struct Car {
    std::vector<Part> parts;
  };

  Car buildCar(Renderer& renderer, const glm::vec4& paint);
  void drawCar(Renderer& renderer, const Car& car, const glm::mat4& placement) const;

  StaticBatchId batch_;
  Car playerCar_;
  Car parkedCar_;
  MeshId bayFill_;
  MaterialId bayGlow_;
  glm::mat4 bayFillAt_{1.0F};
};

}  // namespace qv::render

#pragma once
// Cuts an image's rect down to its fill as triangles. The cut is made in the rect's own
// fractions (u right, v down, 0..1), so a radial fill sweeps equal angles of the sprite even
// when the rect is not square.

#include <glm/vec2.hpp>

#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/rect.h"

namespace qv::ui {

struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};  // 0..1 over the image's rect, (0,0) top-left
};

struct FillShape {
  FillMethod method = FillMethod::none;
  FillOrigin origin = FillOrigin::automatic;
  bool clockwise = true;
  float amount = 1.0f;  // clamped to 0..1 (NaN: 0)
};

// Appends the triangles (three vertices each, any winding) covering the filled part of
// `rect`. Nothing is appended for an empty fill or a rect without area.
void appendFillTriangles(const Rect& rect, const FillShape& fill, std::vector<UiVertex>& out);

}  // namespace qv::ui

#pragma once
// Low-poly building blocks for the city: flat-shaded (every face has its own vertices and
// normal), counter-clockwise front faces, Y up, metres. Solids are centred on the origin so
// they line up with physics shapes; uvs are in metres along each face, so one material's
// tiling looks the same on a kiosk and on a tower. Scaling an instance stretches its uvs
// with it, so build textured shapes at their real size. Bad sizes log an error and give an
// empty mesh.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/mesh_data.h"

namespace qv::render {

[[nodiscard]] MeshData makeBox(const glm::vec3& size);
// A box whose twelve edges are cut by a flat bevel of `bevel` metres (clamped below half the
// smallest side); catches the sun on its edges, which sells the low-poly look on cars.
[[nodiscard]] MeshData makeRoundedBox(const glm::vec3& size, float bevel);
// Axis along Y; `segments` side faces (at least 3).
[[nodiscard]] MeshData makeCylinder(float radius, float height, int segments);
// Base at -height/2, apex at +height/2.
[[nodiscard]] MeshData makeCone(float radius, float height, int segments);
// A horizontal quad at y = 0 facing up; the uvs run from 0 to `uvRepeat` across it.
[[nodiscard]] MeshData makePlane(float width, float depth, const glm::vec2& uvRepeat);
// Same, with uvs in metres.
[[nodiscard]] MeshData makePlane(float width, float depth);
// The same plane cut into squares of about `cell` metres, so its corners can move (water).
[[nodiscard]] MeshData makeGrid(float width, float depth, float cell);
// A slab whose top rises along +Z from `lowHeight` to `highHeight` above its base; a low
// height of zero makes a sharp lip. Width along X, length along Z.
[[nodiscard]] MeshData makeRamp(float width, float length, float lowHeight, float highHeight);
// A triangular prism with its ridge along Z over the centre: gable roofs, kerb dividers.
[[nodiscard]] MeshData makeWedge(const glm::vec3& size);

}  // namespace qv::render

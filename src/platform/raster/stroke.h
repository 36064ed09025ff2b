#pragma once
// Strokes turned into fillable outlines, for line-art icons and shape borders. The results are
// unions of positively wound pieces, so they must be filled with the non-zero rule.
// Angles are in degrees, 0 pointing along +x and growing clockwise on screen (y is down).

#include <vector>

#include "platform/raster/path.h"

namespace qv::raster {

// Round-capped, round-joined stroke of a polyline. `tolerance` bounds the error of the round
// parts, in the same units as the points.
Path strokePolyline(const std::vector<Point>& points, float width, bool closed, float tolerance);

// A circular arc of the given stroke width; with round caps its ends are half discs.
Path strokeArc(Point centre, float radius, float width, float startDegrees, float endDegrees,
               bool roundCaps, float tolerance);

// Points on a circular arc, `tolerance` apart from the true arc at most.
std::vector<Point> arcPoints(Point centre, float radius, float startDegrees, float endDegrees,
                             float tolerance);

// The polygon grown by `radius` on every side with its outer corners rounded, as one contour
// (what stroking its outline and filling it would cover, with far fewer edges). Meant for
// simple polygons and radii small next to their edges.
Path roundedPolygon(const std::vector<Point>& points, float radius, float tolerance);

// A regular polygon approximating a disc within `tolerance`.
void addDisc(Path& path, Point centre, float radius, float tolerance);

}  // namespace qv::raster

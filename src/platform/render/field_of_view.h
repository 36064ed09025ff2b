#pragma once
// Cameras keep their vertical field of view on wide windows; on tall, narrow ones (a phone held
// upright) they open it up so that the view across never drops below a minimum, instead of
// closing in on the middle of the picture.

namespace qv::render {

// Degrees. A minimum of 0 or less keeps `verticalDeg`; so does a bad aspect ratio.
float verticalFieldOfView(float verticalDeg, float minHorizontalDeg, float aspect);

}  // namespace qv::render

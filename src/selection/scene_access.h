#pragma once
// The selection screens reach the scene through the game's one set of helpers
// (ui/scene_access.h); these names keep their calls short.

#include "ui/scene_access.h"

namespace quorvale::selection {

using quorvale::checkIndex;
using quorvale::prefsOf;
using quorvale::setShown;
using quorvale::setText;

}  // namespace quorvale::selection

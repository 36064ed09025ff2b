#pragma once
// What every selection screen does with the nodes and labels the scene gave it. A reference the
// scene left empty, or one whose node has gone, is a set-up error: it is logged naming the screen
// and the field, and the screen carries on with the rest of its step.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/node.h"
#include "platform/scene/ref.h"

namespace qv::prefs {
class PrefStore;
}
namespace qv::scene {
class Component;
}
namespace qv::ui {
class Label;
}

namespace quorvale::selection {

void setShown(const qv::scene::Component& owner, const qv::scene::Ref<qv::scene::Node>& node,
              bool shown, std::string_view what);
void setText(const qv::scene::Component& owner, const qv::scene::Ref<qv::ui::Label>& label,
             const std::string& text, std::string_view what);

// The process's preference store; throws naming the missing service when the app has none.
qv::prefs::PrefStore& prefsOf(const qv::scene::Component& owner);

// Whether `index` picks an entry of an array of `size` entries; logs what was asked when not.
bool checkIndex(const qv::scene::Component& owner, std::int64_t index, std::size_t size,
                std::string_view what);

}  // namespace quorvale::selection

#pragma once
// The game's own page in the app store (path /store/apps/details, "id" set to the app's
// identifier; the host is a phone setting), which several menu buttons open through the phone.

namespace qv::scene {
class Component;
}

namespace quorvale {

// Opens the store page through the world's phone; logs (naming `caller`) when there is none or
// the system refuses the address. True when the system took it.
bool openStorePage(const qv::scene::Component& caller);

}  // namespace quorvale

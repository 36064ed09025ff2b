#pragma once
// The player's advertising consent, kept by the ad package under its own key of the
// preference store, "ads.consent" (int: 1 given, 0 refused; absent: never asked). Without a
// store the decision lasts for this run only.

#include <optional>
#include <string_view>

namespace qv::prefs {
class PrefStore;
}

namespace qv::ads {

class AdConsent {
 public:
  static constexpr std::string_view kKey = "ads.consent";

  explicit AdConsent(prefs::PrefStore* store) : store_(store) {}

  [[nodiscard]] bool recorded() const { return decision().has_value(); }
  // The recorded decision; nullopt when none was recorded.
  [[nodiscard]] std::optional<bool> decision() const;
  void record(bool accept);

 private:
  prefs::PrefStore* store_;
  std::optional<bool> inMemory_;
};

}  // namespace qv::ads

/*
 * Maps request kinds and outcomes to fixed words, which the mediation joins into one log line per
 * request. The views point at string literals, so they stay valid for the whole run.
 */
#include "platform/ads/ad_types.h"

namespace qv::ads {

std::string_view kindName(AdKind kind) {
  switch (kind) {
    case AdKind::banner:
      return "banner";
    case AdKind::hideBanner:
      return "hide banner";
    case AdKind::interstitial:
      return "interstitial";
    case AdKind::rewardedVideo:
      return "rewarded video";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

std::string_view outcomeName(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::shown:
      return "shown";
    case AdOutcome::deferred:
      return "deferred until ads may be shown";
    case AdOutcome::hidden:
      // Follows the kind in the log line, which then reads "hide banner done".
      return "done";
    case AdOutcome::notInitialised:
      return "not shown: the package is not initialised";
    case AdOutcome::launchGrace:
      return "not shown: too soon after launch";
    case AdOutcome::capped:
      return "not shown: too soon after the last full-screen ad";
    case AdOutcome::busy:
      return "not shown: another full-screen ad is on screen";
    case AdOutcome::notReady:
      return "not shown: no ad is ready";
    case AdOutcome::livePlay:
      return "not shown: the game is in play";
  }
  return "?";
}

}  // namespace qv::ads

#pragma once
// ParkPicture: the level-complete panel's "Share". It takes a picture of the park from straight
// above the player's car (the car in its bay, lying across the picture), draws the level, the
// stars earned and the time on a band across its bottom, and offers it to the phone's share
// sheet as a PNG. A desktop has none: the phone keeps it in the data folder's shares/ and says
// where ("Saved: <path>"), which the panel shows for a few seconds in `ref_Notice`.
//
//   {"type": "ParkPicture", "hud": "..", "ref_Notice": "Notice"}   on the panel's root
//
// The picture is taken at once; its PNG is encoded and kept on a worker thread while frames go
// on, and the notice shows when it is done. A tap while one is being saved is let go.
//
// A run that draws nothing (headless, no renderer) has no picture to share: the notice says
// so and no file is written. The panel stands while the game is frozen, so the notice counts
// down in unscaled time.

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "gameplay/gameplay_access.h"
#include "gameplay/picture_caption.h"
#include "gameplay/player_car.h"
#include "platform/phone/phone.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::render {
struct Image;
}
namespace qv::raster {
class Image;
}
namespace qv::scene {
class TypeRegistry;
}
namespace qv::ui {
class Label;
}

namespace quorvale {

class GamePlayCanvasPanel;

inline constexpr const char* kNoPictureNotice =
    "No picture to share: this run draws nothing (it has no renderer)";

class ParkPicture : public qv::scene::Component {
 public:
  qv::scene::Ref<GamePlayCanvasPanel> hud;
  qv::scene::Ref<qv::ui::Label> ref_Notice;
  std::int32_t pictureWidth = 1280;  // pixels; smaller, same shape, in a smaller window
  std::int32_t pictureHeight = 720;
  float cameraHeight = 14.0f;  // metres over the car
  float fieldOfView = 42.0f;   // vertical, degrees
  float noticeSeconds = 5.0f;

  // The "Share" button.
  void Share();
  // What the player was told by the latest Share ("" before any).
  [[nodiscard]] const std::string& notice() const { return notice_; }
  // A picture is being encoded and kept.
  [[nodiscard]] bool saving() const { return saving_.valid(); }
  // The caption the picture gets now.
  [[nodiscard]] PictureCaption caption() const;

  static void registerType(qv::scene::TypeRegistry& registry);
  void onEnabled() override;
  void onFrame() override;

 private:
  // What the worker leaves: the notice, or the picture for the phone's share sheet.
  struct Saved {
    std::string notice;
    std::optional<qv::phone::PictureShare> toOffer;
  };
  [[nodiscard]] std::optional<qv::render::Image> takePicture();
  void tell(std::string text);
  // The slow half of a share (about a quarter of a second for a 1280x720 PNG): it touches
  // only what it is given, so it runs on a worker thread.
  static Saved encodeAndKeep(qv::raster::Image picture, qv::phone::PictureShare share,
                             const std::filesystem::path& folder, bool keepInFolder);
  void finishSaving();

  PlayerCar car_;
  std::string notice_;
  float noticeLeft_ = 0.0f;
  std::future<Saved> saving_;
  SetupWarnings warnings_;
};

}  // namespace quorvale

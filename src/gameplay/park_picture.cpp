#include "gameplay/park_picture.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "core/game_controller.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/guides.h"
#include "gameplay/level_stars.h"
#include "gameplay/level_table.h"
#include "platform/compat/worker_threads.h"
#include "platform/log/log.h"
#include "platform/phone/phone.h"
#include "platform/raster/image.h"
#include "platform/raster/png_io.h"
#include "platform/raster/raster_error.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/label.h"
#include "platform/vehicle/vehicle_controller.h"

namespace quorvale {

namespace {

// The bay's bobbing arrow hangs over the car: it is left out of the picture, not hidden (which
// would end its bobbing), by switching its meshes off for as long as the picture takes.
class ArrowsOut {
 public:
  explicit ArrowsOut(const qv::scene::World& world) {
    for (const ArrowControl* arrow : world.findComponents<ArrowControl>()) {
      collect(arrow->node());
    }
    for (qv::render::MeshRenderer* mesh : meshes_) mesh->setEnabled(false);
  }
  ~ArrowsOut() {
    for (qv::render::MeshRenderer* mesh : meshes_) mesh->setEnabled(true);
  }
  ArrowsOut(const ArrowsOut&) = delete;
  ArrowsOut& operator=(const ArrowsOut&) = delete;

 private:
  void collect(const qv::scene::Node& node) {
    for (qv::render::MeshRenderer* mesh : node.getComponents<qv::render::MeshRenderer>()) {
      if (mesh->enabled()) meshes_.push_back(mesh);
    }
    for (const auto& child : node.children()) collect(*child);
  }
  std::vector<qv::render::MeshRenderer*> meshes_;
};

qv::raster::Image toRaster(const qv::render::Image& picture) {
  qv::raster::Image out(picture.width, picture.height);
  std::copy(picture.pixels.begin(), picture.pixels.end(), out.data());
  return out;
}

}  // namespace

void ParkPicture::onEnabled() {
  noticeLeft_ = 0.0f;
  if (qv::ui::Label* label = ref_Notice.getIfAlive()) label->node().setShown(false);
}

void ParkPicture::onFrame() {
  if (saving_.valid() && saving_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) {
    finishSaving();
  }
  if (noticeLeft_ <= 0.0f) return;
  noticeLeft_ -= world().time().unscaledDeltaTime();
  if (noticeLeft_ > 0.0f) return;
  if (qv::ui::Label* label = ref_Notice.getIfAlive()) label->node().setShown(false);
}

void ParkPicture::tell(std::string text) {
  notice_ = std::move(text);
  noticeLeft_ = noticeSeconds;
  qv::log::infof("{}: {}", describe(), notice_);
  if (auto* label = requireComponent(ref_Notice, "ref_Notice", *this, warnings_)) {
    label->setText(notice_);
    label->node().setShown(true);
  }
}

PictureCaption ParkPicture::caption() const {
  const Game_Controller& gc = Game_Controller::Instance();
  PictureCaption out;
  out.level = fmt::format("MISSION {}  LEVEL {}", gc.selected_Mission, gc.selected_Level);
  const GamePlayCanvasPanel* panel = hud.getIfAlive();
  const LevelRow* row = levelRow(gc.selected_Level);
  if (panel == nullptr) return out;
  const auto& done = panel->completion();
  out.stars = starsFor(done.secondsLeft, row != nullptr ? row->countdown : 0.0f, done.hurdleHits);
  if (row != nullptr) {
    out.time = fmt::format("TIME {:.1f} s", std::max(0.0f, row->countdown - done.secondsLeft));
  }
  return out;
}

// Straight down from over the car, the car's length across the picture.
std::optional<qv::render::Image> ParkPicture::takePicture() {
  auto* render = world().service<qv::render::RenderSystem>();
  if (render == nullptr || render->renderer() == nullptr) return std::nullopt;
  const qv::vehicle::VehicleController* car = car_.find(world());
  if (car == nullptr) return qv::render::Image{};
  const auto pose = car->interpolatedPose();
  const glm::vec3 eye = pose.position + glm::vec3(0.0f, cameraHeight, 0.0f);
  const glm::vec3 across = pose.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::mat4 view = glm::lookAt(eye, pose.position, glm::vec3(across.x, 0.0f, across.z));
  const float aspect = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
  const glm::mat4 projection =
      glm::perspective(glm::radians(fieldOfView), aspect, 0.5f, cameraHeight + 50.0f);
  const ArrowsOut arrowsOut(world());
  return render->renderPicture(view, projection, {pictureWidth, pictureHeight});
}

void ParkPicture::Share() {
  if (saving_.valid()) {
    qv::log::infof("{}: still saving the last picture", describe());
    return;
  }
  const std::optional<qv::render::Image> shot = takePicture();
  if (!shot) {
    tell(kNoPictureNotice);
    return;
  }
  if (shot->empty()) {
    tell("No picture to share yet: the park is not drawn");
    return;
  }
  auto* phone = world().service<qv::phone::Phone>();
  if (phone == nullptr) {
    tell("No picture shared: there are no phone services");
    return;
  }
  const Game_Controller& gc = Game_Controller::Instance();
  qv::phone::PictureShare share;
  share.name = fmt::format("quorvale_m{}_l{}", gc.selected_Mission, gc.selected_Level);
  share.chooserTitle = "Share Via";
  qv::raster::Image picture = toRaster(*shot);
  try {
    drawCaption(picture, caption());
  } catch (const qv::raster::RasterError& e) {
    tell(fmt::format("No picture shared: {}", e.what()));
    return;
  }
  const bool keepInFolder = phone->keepsPicturesInFolder();
  // Where there are no worker threads the work is done when asked for, in the next frame.
  saving_ =
      std::async(qv::kWorkerThreads ? std::launch::async : std::launch::deferred, encodeAndKeep,
                 std::move(picture), std::move(share), phone->pictureFolder(), keepInFolder);
}

ParkPicture::Saved ParkPicture::encodeAndKeep(qv::raster::Image picture,
                                              qv::phone::PictureShare share,
                                              const std::filesystem::path& folder,
                                              bool keepInFolder) {
  Saved out;
  try {
    share.png = qv::raster::encodePng(picture);
  } catch (const qv::raster::RasterError& e) {
    out.notice = fmt::format("No picture shared: {}", e.what());
    return out;
  }
  if (keepInFolder) {
    out.notice = qv::phone::keepPictureIn(folder, share);
  } else {
    out.toOffer = std::move(share);
  }
  return out;
}

void ParkPicture::finishSaving() {
  Saved saved = saving_.get();
  auto* phone = world().service<qv::phone::Phone>();
  if (saved.toOffer && phone != nullptr) {
    saved.notice = phone->sharePicture(*saved.toOffer);
  } else if (phone != nullptr) {
    phone->pictureKept(saved.notice);
  }
  if (!saved.notice.empty()) tell(std::move(saved.notice));
}

void ParkPicture::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<ParkPicture>("ParkPicture")
      .field("hud", &ParkPicture::hud)
      .field("ref_Notice", &ParkPicture::ref_Notice)
      .field("pictureWidth", &ParkPicture::pictureWidth)
      .field("pictureHeight", &ParkPicture::pictureHeight)
      .field("cameraHeight", &ParkPicture::cameraHeight)
      .field("fieldOfView", &ParkPicture::fieldOfView)
      .field("noticeSeconds", &ParkPicture::noticeSeconds)
      .operation("Share", &ParkPicture::Share);
}

}  // namespace quorvale

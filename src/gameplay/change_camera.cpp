/*
 * Two separate components step through camera choices with the same nextCameraIndex().
 * ChangeCamera passes a view to the chase camera it looked up when created, while DummyCam shows
 * one node of its list and hides the rest. Both go back to index 0 on the first frame, so an index
 * set in the scene is dropped then. DummyCam applies that index at once; ChangeCamera leaves the
 * camera's view alone until the first press.
 */
#include "gameplay/change_camera.h"

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/vehicle/chase_camera_component.h"

namespace quorvale {

// The result is at most 2, which keeps it inside kCameraViews at the upper end; -3 gives -2, so
// callers still have to check for negatives.
std::int32_t nextCameraIndex(std::int32_t index) {
  return index >= 2 ? 0 : index + 1;
}

void ChangeCamera::onCreated() {
  chaseCamera_ = world().findComponent<qv::vehicle::ChaseCameraComponent>();
}

void ChangeCamera::onFirstFrame() {
  camIndex = 0;
}

void ChangeCamera::onFrame() {
  if (auto* image = kmhImage.getIfAlive()) image->color = qv::Color::white();
}

qv::vehicle::ChaseCameraComponent* ChangeCamera::chaseCamera() const {
  return chaseCamera_.getIfAlive();
}

void ChangeCamera::CameraChange() {
  camIndex = nextCameraIndex(camIndex);
  // A negative index (set from a scene) moves on like any other below 2.
  if (camIndex < 0) return;
  // The index has already moved on, so presses count even while there is no camera to turn.
  auto* camera = chaseCamera();
  if (camera == nullptr) return;
  camera->setView(kCameraViews[static_cast<std::size_t>(camIndex)]);
}

void ChangeCamera::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<ChangeCamera>("ChangeCamera")
      .field("camIndex", &ChangeCamera::camIndex)
      .field("kmhImage", &ChangeCamera::kmhImage)
      .operation("CameraChange", &ChangeCamera::CameraChange);
}

void DummyCam::onFirstFrame() {
  camIndex = 0;
  showOnly(camIndex);
}

void DummyCam::ChangeDCam() {
  camIndex = nextCameraIndex(camIndex);
  showOnly(camIndex);
}

// All nodes are hidden before one is shown, so a node listed twice still ends up visible if either
// entry is chosen.
void DummyCam::showOnly(std::int32_t index) {
  for (const auto& cam : Cams) {
    if (auto* node = cam.getIfAlive()) node->setShown(false);
  }
  // With two entries in Cams, index 2 ends here: nothing is shown until the next press goes back
  // to 0.
  if (index < 0 || static_cast<std::size_t>(index) >= Cams.size()) {
    qv::log::warningf("{}: there is no camera node {} to show (Cams holds {})", describe(), index,
                      Cams.size());
    return;
  }
  if (auto* node = Cams[static_cast<std::size_t>(index)].getIfAlive()) node->setShown(true);
}

void DummyCam::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<DummyCam>("DummyCam")
      .field("Cams", &DummyCam::Cams)
      .field("camIndex", &DummyCam::camIndex)
      .operation("ChangeDCam", &DummyCam::ChangeDCam);
}

}  // namespace quorvale

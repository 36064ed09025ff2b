#pragma once
// The phone's system services as the game uses them: open a web address, the game's own app
// identifier and store page, quitting, and sharing plain text.
//
// The rules live here; a backend only supplies the system calls:
//   SdlPhone        the desktop game (SDL's URL opener and clipboard);
//   RecordingPhone  tests (records what would have reached the system).
// Components reach it as world.service<qv::phone::Phone>(). Main thread only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/phone/phone_settings.h"

namespace qv::phone {

struct ShareRequest {
  std::string subject;
  std::string body;
  std::string chooserTitle;
};

// A picture offered to the share sheet: the PNG file's bytes and a name for it. The name is
// taken as a file name: anything but letters, digits, '-' and '_' becomes '_'.
struct PictureShare {
  std::string name;
  std::string chooserTitle;
  std::vector<std::uint8_t> png;
};

// A short text the game shows on screen, such as the result of a share on the desktop.
// `serial` grows with each new notice, so the UI can tell a new one from the one it shows.
struct Notice {
  std::string text;
  std::uint64_t serial = 0;  // 0: there has been no notice
};

// Keeps `picture` in `folder` as <name>.png (<name>-2.png and so on when taken) and returns the
// notice: "Saved: <path>", or why not. Touches nothing but the folder, so any thread may call it.
std::string keepPictureIn(const std::filesystem::path& folder, const PictureShare& picture);

class Phone {
 public:
  explicit Phone(PhoneSettings settings);
  virtual ~Phone() = default;
  Phone(const Phone&) = delete;
  Phone& operator=(const Phone&) = delete;

  // Hands an http or https address to the system's opener (never through a shell). Anything
  // else is refused with a warning in the log (see web_address.h). True when the system took it.
  bool openUrl(std::string_view url);

  [[nodiscard]] const std::string& appIdentifier() const { return settings_.appId; }
  [[nodiscard]] const std::string& storeHost() const { return settings_.storeHost; }
  // https://<store host>/store/apps/details?id=<app id, percent-encoded>
  [[nodiscard]] std::string storeLink() const;

  // Asks the app to end its frame loop after the current frame; the app polls quitRequested().
  void quit();
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }

  // Offers plain text to the system's share sheet under `chooserTitle`. What the player is told
  // about it, if anything, becomes lastNotice().
  void share(std::string_view subject, std::string_view body, std::string_view chooserTitle);
  [[nodiscard]] const Notice& lastNotice() const { return notice_; }

  // Offers a PNG picture to the system's share sheet. Returns what the player is told (also
  // lastNotice()). A device without a share sheet keeps the picture in its picture folder.
  std::string sharePicture(const PictureShare& picture);
  // Where pictures are kept where there is no share sheet (the desktop: the data folder's
  // shares/); made when the first picture is kept.
  void setPictureFolder(std::filesystem::path folder) { pictureFolder_ = std::move(folder); }
  [[nodiscard]] const std::filesystem::path& pictureFolder() const { return pictureFolder_; }
  // True where sharing a picture means keeping it in the picture folder (no share sheet): the
  // caller may then keep it with keepPictureIn() on a worker thread and hand the notice back
  // through pictureKept(). False: call sharePicture() on the main thread.
  [[nodiscard]] virtual bool keepsPicturesInFolder() const { return true; }
  // A picture kept off the main thread: its notice becomes lastNotice(). Main thread.
  void pictureKept(std::string notice);

 protected:
  // The address has passed the checks. True when the system accepted it.
  virtual bool systemOpenUrl(const std::string& url) = 0;
  // Returns the notice to show, or an empty text when the system shows its own sheet.
  virtual std::string systemShare(const ShareRequest& request) = 0;
  // The desktop's way, unless a backend has a share sheet: keepPictureIn(picture folder).
  virtual std::string systemSharePicture(const PictureShare& picture);

 private:
  void setNotice(std::string text);

  PhoneSettings settings_;
  Notice notice_;
  std::filesystem::path pictureFolder_;
  bool quitRequested_ = false;
};

}  // namespace qv::phone

/*
 * Puts the game's requests through shared rules around a backend's virtual calls. An address is
 * checked before systemOpenUrl sees it, and the text that a share returns becomes the current
 * notice. Pictures go by default to keepPictureIn, a free function that uses no Phone state; a
 * result made elsewhere comes back through pictureKept.
 */
#include "platform/phone/phone.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "platform/log/log.h"
#include "platform/phone/web_address.h"

namespace qv::phone {

Phone::Phone(PhoneSettings settings) : settings_(std::move(settings)) {}

bool Phone::openUrl(std::string_view url) {
  const AddressCheck check = checkWebAddress(url);
  if (!check.ok) {
    log::warningf("phone: not opening \"{}\": {}", printableForLog(url), check.reason);
    return false;
  }
  return systemOpenUrl(std::string(url));
}

std::string Phone::storeLink() const {
  return "https://" + settings_.storeHost +
         "/store/apps/details?id=" + percentEncode(settings_.appId);
}

void Phone::quit() {
  // Repeated requests are logged once; nothing here sets the flag back.
  if (!quitRequested_) log::info("phone: quit requested");
  quitRequested_ = true;
}

void Phone::share(std::string_view subject, std::string_view body, std::string_view chooserTitle) {
  std::string text =
      systemShare(ShareRequest{std::string(subject), std::string(body), std::string(chooserTitle)});
  if (text.empty()) return;
  setNotice(std::move(text));
}

// The serial rises even when the text is the same, so two equal shares count as two notices.
void Phone::setNotice(std::string text) {
  notice_.text = std::move(text);
  ++notice_.serial;
}

std::string Phone::sharePicture(const PictureShare& picture) {
  std::string text = systemSharePicture(picture);
  if (!text.empty()) setNotice(text);
  return text;
}

namespace {

// Works byte by byte, so "lot 3.a" becomes "lot_3_a". Dots and path separators go too, which keeps
// the name a single path component.
std::string fileNameOf(std::string_view name) {
  std::string out(name.empty() ? std::string_view("picture") : name);
  std::replace_if(
      out.begin(), out.end(),
      [](unsigned char c) { return std::isalnum(c) == 0 && c != '-' && c != '_'; }, '_');
  return out;
}

// name.png, or name-2.png, name-3.png... when that is taken.
std::filesystem::path freePath(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::path path = folder / (name + ".png");
  // With car.png and car-2.png present, the result is car-3.png.
  for (int n = 2; std::filesystem::exists(path); ++n) {
    path = folder / fmt::format("{}-{}.png", name, n);
  }
  return path;
}

}  // namespace

void Phone::pictureKept(std::string notice) {
  if (!notice.empty()) setNotice(std::move(notice));
}

std::string Phone::systemSharePicture(const PictureShare& picture) {
  return keepPictureIn(pictureFolder_, picture);
}

std::string keepPictureIn(const std::filesystem::path& folder, const PictureShare& picture) {
  if (folder.empty()) return "Pictures cannot be shared on this device";
  std::error_code error;
  // The error is not looked at here: if the folder cannot be made, opening the file fails and the
  // check after close() reports it.
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path path = freePath(folder, fileNameOf(picture.name));
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(picture.png.data()),
            static_cast<std::streamsize>(picture.png.size()));
  // Closing flushes the buffered bytes, so a late write error, such as a full disk, shows in the
  // check below.
  out.close();
  if (!out) {
    log::errorf("phone: cannot write the picture {}", path.string());
    // Removes what was partly written; with the error code argument, a failed removal does not
    // throw and the notice is still returned.
    std::filesystem::remove(path, error);
    return "The picture could not be saved in " + folder.string();
  }
  log::infof("phone: picture saved as {}", path.string());
  return "Saved: " + path.string();
}

}  // namespace qv::phone

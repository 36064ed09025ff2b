/*
 * Carries out Phone's system calls through SDL, logging SDL's error text on failure. A failed open
 * reaches the caller as false, a failed share only as a different notice.
 */
#include "platform/phone/sdl_phone.h"

#include <SDL.h>

#include "platform/log/log.h"
#include "platform/phone/web_address.h"

namespace qv::phone {

std::string SdlPhone::clipboardText(const ShareRequest& request) {
  if (request.subject.empty()) return request.body;
  return request.subject + "\n" + request.body;
}

bool SdlPhone::systemOpenUrl(const std::string& url) {
  // SDL returns 0 on success here and for the clipboard call below.
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::warningf("phone: the desktop could not open \"{}\": {}", printableForLog(url),
                  SDL_GetError());
    return false;
  }
  log::infof("phone: opened \"{}\"", printableForLog(url));
  return true;
}

std::string SdlPhone::systemShare(const ShareRequest& request) {
  const std::string text = clipboardText(request);
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    log::warningf("phone: could not put the shared text on the clipboard: {}", SDL_GetError());
    // Success and failure both return text, so each share produces a notice.
    return request.chooserTitle + ": could not copy to the clipboard";
  }
  return request.chooserTitle + ": copied to the clipboard";
}

}  // namespace qv::phone

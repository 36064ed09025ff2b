#include "platform/phone/web_phone.h"

#include <emscripten.h>

#include "platform/log/log.h"
#include "platform/phone/web_address.h"

namespace qv::phone {
namespace {

// clang-format off
// 1 when the browser opened a tab (a blocked pop-up gives no window).
EM_JS(int, qv_open_tab, (const char* url), {
  const opened = window.open(UTF8ToString(url), "_blank", "noopener");
  return opened === null ? 0 : 1;
});
// 2: the share sheet was offered; 1: the text went to the clipboard; 0: neither is available.
EM_JS(int, qv_share, (const char* subject, const char* body), {
  const title = UTF8ToString(subject);
  const text = UTF8ToString(body);
  if (navigator.share) {
    navigator.share({title: title, text: text}).catch(function(e) {
      if (e.name !== "AbortError") console.warn("share sheet: " + e);
    });
    return 2;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(title ? title + "\n" + text : text).catch(function(e) {
      console.warn("clipboard: " + e);
    });
    return 1;
  }
  return 0;
});
// clang-format on

}  // namespace

bool WebPhone::systemOpenUrl(const std::string& url) {
  if (qv_open_tab(url.c_str()) == 0) {
    log::warningf("phone: the browser did not open \"{}\" (a blocked pop-up?)",
                  printableForLog(url));
    return false;
  }
  log::infof("phone: opened \"{}\" in a new tab", printableForLog(url));
  return true;
}

std::string WebPhone::systemShare(const ShareRequest& request) {
  switch (qv_share(request.subject.c_str(), request.body.c_str())) {
    case 2:
      return {};
    case 1:
      return request.chooserTitle + ": copied to the clipboard";
    default:
      log::warning("phone: this browser can neither share nor copy to the clipboard");
      return request.chooserTitle + ": this browser cannot share";
  }
}

}  // namespace qv::phone

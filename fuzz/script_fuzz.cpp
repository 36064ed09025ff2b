// Any text as an input script: parse errors or a run against a small pretend game, never a
// crash, a hang or undefined behaviour (waits are bounded, numbers checked).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/automation/script.h"
#include "platform/automation/script_runner.h"

namespace {

// Two nodes, one pref, a scene name; every action answers like the game does.
class PretendGame final : public qv::automation::ScriptHost {
 public:
  void advanceFrame() override { ++frames_; }
  [[nodiscard]] double frameSeconds() const override { return 1.0 / 60.0; }
  std::string tap(const std::string& path) override { return known(path); }
  std::string press(const std::string& path) override { return known(path); }
  std::string release(const std::string& path) override { return known(path); }
  std::string key(const std::string& name, bool /*down*/) override {
    return name == "Up" || name == "Escape" ? "" : "unknown key " + name;
  }
  std::string tilt(float /*x*/) override { return {}; }
  std::string call(const std::string& path, const std::string& /*operation*/,
                   const std::optional<std::string>& /*arg*/) override {
    return known(path);
  }
  std::string load(const std::string& scene) override {
    scene_ = scene;
    return {};
  }
  std::string screenshot(const std::string& /*file*/) override { return "no pictures here"; }
  [[nodiscard]] std::optional<bool> shown(const std::string& path) const override {
    if (path == "/A") return true;
    if (path == "/B") return false;
    return std::nullopt;
  }
  [[nodiscard]] std::optional<std::string> text(const std::string& path) const override {
    if (path == "/A") return std::string("25");
    return std::nullopt;
  }
  [[nodiscard]] std::optional<glm::vec3> position(const std::string& path) const override {
    if (path == "/A") return glm::vec3(1.0F, 0.0F, 2.0F);
    return std::nullopt;
  }
  [[nodiscard]] std::optional<std::pair<std::string, std::string>> pref(
      const std::string& key) const override {
    if (key == "MyGold") return std::pair<std::string, std::string>{"500", "int"};
    return std::nullopt;
  }
  [[nodiscard]] bool logged(const std::string& text) const override { return text == "ok"; }
  [[nodiscard]] std::string sceneName() const override { return scene_; }

 private:
  static std::string known(const std::string& path) {
    return path == "/A" || path == "/B" ? "" : "no node at " + path;
  }
  long frames_ = 0;
  std::string scene_ = "Lot";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto script = qv::automation::parseScript("f.txt", text);
  if (!script.ok()) return 0;
  PretendGame game;
  // Failed expectations are the expected answer; only a crash, a hang or UB is a find.
  static_cast<void>(qv::automation::runScript(script, game));
  return 0;
}

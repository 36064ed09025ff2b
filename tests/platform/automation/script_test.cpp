#include <gtest/gtest.h>

#include <map>

#include "platform/automation/script_runner.h"

namespace qv::automation {
namespace {

// A tiny game: nodes with shown flags and texts, a store, a frame counter.
class FakeHost : public ScriptHost {
 public:
  int frames = 0;
  std::vector<std::string> actions;
  std::map<std::string, bool> nodes{{"/Canvas/Play", true}, {"/Canvas/Exit", false}};
  std::map<std::string, std::string> texts{{"/Canvas/Coins", "500"}};
  std::map<std::string, std::pair<std::string, std::string>> prefs{{"MyGold", {"500", "int"}},
                                                                   {"Rot", {"0.5", "float"}}};

  void advanceFrame() override { ++frames; }
  double frameSeconds() const override { return 1.0 / 60.0; }
  std::string tap(const std::string& p) override {
    if (!nodes.count(p)) return "no node at " + p;
    if (!nodes[p]) return p + " is hidden";
    actions.push_back("tap " + p);
    return {};
  }
  std::string press(const std::string& p) override { return record("press " + p); }
  std::string release(const std::string& p) override { return record("release " + p); }
  std::string key(const std::string& n, bool down) override {
    return record(std::string(down ? "down " : "up ") + n);
  }
  std::string tilt(float x) override { return record("tilt " + std::to_string(x)); }
  std::string call(const std::string& p, const std::string& op,
                   const std::optional<std::string>& arg) override {
    return record("call " + p + " " + op + " " + arg.value_or("-"));
  }
  std::string load(const std::string& s) override { return record("load " + s); }
  std::string screenshot(const std::string& f) override { return record("shot " + f); }
  std::optional<bool> shown(const std::string& p) const override {
    auto it = nodes.find(p);
    return it == nodes.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<std::string> text(const std::string& p) const override {
    auto it = texts.find(p);
    return it == texts.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<glm::vec3> position(const std::string& p) const override {
    if (p == "/Car") return glm::vec3(1.0f, 0.0f, 2.0f);
    return std::nullopt;
  }
  std::optional<std::pair<std::string, std::string>> pref(const std::string& k) const override {
    auto it = prefs.find(k);
    return it == prefs.end() ? std::nullopt : std::optional(it->second);
  }
  bool logged(const std::string& t) const override { return t == "Reward Given"; }
  std::string sceneName() const override { return "Main_MenuS"; }

 private:
  std::string record(std::string a) {
    actions.push_back(std::move(a));
    return {};
  }
};

TEST(Script, OutcomesAndMessages) {
  struct Row {
    const char* text;
    int code;
    const char* message;
  };
  const Row rows[] = {
      {"# a comment\n\nwait 1.5s\nexpect text /Canvas/Coins \"500\"\n", 0, ""},
      {"expect pref MyGold int 500\nexpect pref Rot float 0.50\nexpect absent-pref FirstInstall\n",
       0, ""},
      {"expect log \"Reward Given\"\nexpect scene Main_MenuS\nexpect near /Car 1 0 2.05 0.1\n", 0,
       ""},
      {"wait 1f\nexpect text /Canvas/Coins \"0\"\n", 1,
       "s.txt:2: expected text \"0\" at /Canvas/Coins, saw \"500\""},
      {"expect shown /Canvas/Exit\n", 1, "s.txt:1: expected /Canvas/Exit shown, saw hidden"},
      {"expect hidden /Nope\n", 1, "s.txt:1: expected /Nope hidden, saw no such node"},
      {"expect pref MyGold int 700\n", 1, "s.txt:1: expected MyGold int 700, saw int 500"},
      {"expect pref MyGold string 500\n", 1, "s.txt:1: expected MyGold string 500, saw int 500"},
      {"expect absent-pref MyGold\n", 1, "s.txt:1: expected MyGold absent, saw int 500"},
      {"expect log \"Nothing\"\n", 1, "s.txt:1: expected a log line with \"Nothing\", saw none"},
      {"expect near /Car 0 0 0 0.5\n", 1,
       "s.txt:1: expected /Car within 0.5 of (0, 0, 0), saw (1.000, 0.000, 2.000)"},
      {"tap /Canvas/Play\ntap /Canvas/Exit\n", 1, "s.txt:2: /Canvas/Exit is hidden"},
      {"tap /Missing\n", 1, "s.txt:1: no node at /Missing"},
      {"jump /Canvas\n", 2, "s.txt:1: unknown command jump"},
      {"wait soon\n", 2,
       "s.txt:1: expected a duration like 1.5s (at most 3600s) or 30f (at most 216000f)"},
      {"wait 1.5f\n", 2,
       "s.txt:1: expected a duration like 1.5s (at most 3600s) or 30f (at most 216000f)"},
      {"wait 3601s\n", 2,
       "s.txt:1: expected a duration like 1.5s (at most 3600s) or 30f (at most 216000f)"},
      {"key press Up\n", 2, "s.txt:1: expected key down|up|tap NAME"},
      {"expect text /A \"open\n", 2, "s.txt:1: unterminated quote"},
      {"expect pref K bool 1\n", 2, "s.txt:1: expected a type int, float or string"},
      {"tap\n", 2, "s.txt:1: wrong number of words for tap"},
      {"tilt left\n", 2, "s.txt:1: expected a number after tilt"},
  };
  for (const Row& row : rows) {
    FakeHost host;
    const ScriptResult r = runScript(parseScript("s.txt", row.text), host);
    EXPECT_EQ(r.exitCode, row.code) << row.text;
    EXPECT_EQ(r.message, row.message) << row.text;
  }
}

TEST(Script, WaitsAndActionsDriveTheHost) {
  FakeHost host;
  const auto script = parseScript("s.txt",
                                  "wait 30f\nwait 0.5s\nhold /Pad/Gas 1s\nkey tap Escape\n"
                                  "call /Hud GamePlayCanvasPanel.ButtonClicked \"Pause\"\n"
                                  "call /Hud GamePlayCanvasPanel.Resume\nload Mission1\n");
  ASSERT_EQ(runScript(script, host).exitCode, 0);
  EXPECT_EQ(host.frames, 30 + 30 + 60 + 1);
  EXPECT_EQ(host.actions, (std::vector<std::string>{
                              "press /Pad/Gas", "release /Pad/Gas", "down Escape", "up Escape",
                              "call /Hud GamePlayCanvasPanel.ButtonClicked Pause",
                              "call /Hud GamePlayCanvasPanel.Resume -", "load Mission1"}));
}

}  // namespace
}  // namespace qv::automation

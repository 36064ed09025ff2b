/*
 * Runs short automation scripts against an in-memory host and checks how they end and what they
 * made the host do. Each test turns script text into a parsed script with parseScript, hands it to
 * runScript together with a FakeHost, then compares the exit code and message, or the recorded
 * actions and the frame count. The host answers queries from fixed maps and literals, so the
 * expected messages in the table depend on those values. Its action methods return an empty string
 * for success and a reason for failure; that reason ends up in the message behind the script name
 * and line.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>

#include "platform/automation/script_runner.h"

namespace qv::automation {
namespace {

// A tiny game: nodes with shown flags and texts, a store, a frame counter.
class FakeHost : public ScriptHost {
 public:
  // Simulated time. Only advanceFrame moves it, so the length of a wait can be checked exactly by
  // counting.
  int frames = 0;
  // Successful actions in call order. A tap that is refused returns before it adds an entry.
  std::vector<std::string> actions;
  // The flag says whether the node is shown. A path that is not in the map is a third state, no
  // such node, which fails both "expect shown" and "expect hidden".
  std::map<std::string, bool> nodes{{"/Canvas/Play", true}, {"/Canvas/Exit", false}};
  std::map<std::string, std::string> texts{{"/Canvas/Coins", "500"}};
  // The value comes first and its type name second, the reverse of the script and message order:
  // {"500", "int"} is reported as "int 500".
  std::map<std::string, std::pair<std::string, std::string>> prefs{{"MyGold", {"500", "int"}},
                                                                   {"Rot", {"0.5", "float"}}};

  void advanceFrame() override { ++frames; }
  // Sixty frames make a second, so "wait 0.5s" takes 30 frames.
  double frameSeconds() const override { return 1.0 / 60.0; }
  std::string tap(const std::string& p) override {
    // The lookup must come before nodes[p]: operator[] would insert a missing path as a hidden
    // node and the wrong reason would be reported.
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
  // std::to_string writes a float with six decimals, so a tilt of 0.5 is recorded as "tilt
  // 0.500000".
  std::string tilt(float x) override { return record("tilt " + std::to_string(x)); }
  std::string call(const std::string& p, const std::string& op,
                   const std::optional<std::string>& arg) override {
    // A dash stands for a call without an argument, which keeps it apart from a call with an empty
    // one.
    return record("call " + p + " " + op + " " + arg.value_or("-"));
  }
  std::string load(const std::string& s) override { return record("load " + s); }
  std::string screenshot(const std::string& f) override { return record("shot " + f); }
  std::optional<bool> shown(const std::string& p) const override {
    auto it = nodes.find(p);
    // An empty optional means that the node does not exist, while false means that it exists but
    // is hidden.
    return it == nodes.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<std::string> text(const std::string& p) const override {
    auto it = texts.find(p);
    return it == texts.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<glm::vec3> position(const std::string& p) const override {
    // With the car at (1, 0, 2), the target (1, 0, 2.05) is 0.05 away and within 0.1, while the
    // origin is about 2.24 away and outside 0.5.
    if (p == "/Car") return glm::vec3(1.0f, 0.0f, 2.0f);
    return std::nullopt;
  }
  std::optional<std::pair<std::string, std::string>> pref(const std::string& k) const override {
    auto it = prefs.find(k);
    return it == prefs.end() ? std::nullopt : std::optional(it->second);
  }
  bool logged(const std::string& t) const override { return t == "Reward Given"; }
  std::string sceneName() const override { return "Main_MenuS"; }

  // What the player sees and hears: music heard, one click started, a paused engine.
  std::string drag(const std::string& p, float dx, float dy, double seconds) override {
    // fmt writes the shortest form of a number, so 0.5 seconds stays "0.5" and 1 second becomes
    // "1", unlike the six decimals in tilt.
    return record(fmt::format("drag {} {} {} {}", p, dx, dy, seconds));
  }
  std::optional<SoundState> sound(const std::string& clip) const override {
    // The fields are playing, heard and the number of starts. The engine below is playing but not
    // heard, so it passes both "playing" and "silent" and fails "heard".
    if (clip == "menu_music") return SoundState{true, true, 1};
    if (clip == "engine") return SoundState{true, false, 1};
    // The start count is read from a member so that resetSounds can bring it to 0 in the middle of
    // a script.
    if (clip == "click") return SoundState{false, false, clicks};
    return std::nullopt;
  }
  void resetSounds() override { clicks = 0; }
  std::vector<std::string> opened() const override { return {"https://example.org/a"}; }
  std::vector<std::string> shared() const override { return {"Quorvale\nPark it right"}; }
  std::optional<float> fill(const std::string& p) const override {
    return p == "/Bar" ? std::optional(0.4f) : std::nullopt;
  }
  std::optional<Rgba> colour(const std::string& p) const override {
    // The green part 0.5 is 127.5 on a scale of 255 and is reported as 80 in hexadecimal, giving
    // #ff8000.
    return p == "/Bar" ? std::optional(Rgba{1.0f, 0.5f, 0.0f, 1.0f}) : std::nullopt;
  }
  std::optional<std::string> sprite(const std::string& p) const override {
    return p == "/Bar" ? std::optional<std::string>("bar_fill_green") : std::nullopt;
  }
  std::optional<CanvasRect> rect(const std::string& p) const override {
    // Position comes first, then size: the corner is at (10, 20) and the area is 300 by 40.
    return p == "/Bar" ? std::optional(CanvasRect{10, 20, 300, 40}) : std::nullopt;
  }
  std::optional<bool> interactable(const std::string& p) const override {
    if (p == "/Canvas/Play") return true;
    if (p == "/Canvas/Exit") return false;
    // Nothing to press is neither true nor false, so "expect not-interactable" fails on
    // /Canvas/Coins instead of passing by absence.
    return std::nullopt;
  }
  std::optional<int> count(const std::string& c) const override {
    // An unknown component type gives no count at all, which is why "expect count Nothing 0" fails
    // rather than matching zero.
    return c == "Sound_Controller" ? std::optional(1) : std::nullopt;
  }
  void markLog() override { marked = true; }
  // The text "late" is found only once markLog has run, so a script without log-mark must fail
  // this check.
  bool loggedSinceMark(const std::string& t) const override { return marked && t == "late"; }

  int clicks = 2;
  bool marked = false;

 private:
  // Notes an action and returns the empty string that means success, so methods built on it cannot
  // fail.
  std::string record(std::string a) {
    actions.push_back(std::move(a));
    return {};
  }
};

TEST(Script, OutcomesAndMessages) {
  struct Row {
    const char* text;
    // 0 when every line passed, 1 when an action or expectation failed on the host, 2 when a line
    // is malformed, such as an unknown command or a bad duration.
    int code;
    // Compared in full, so a change of wording in the runner or parser has to be made here too. It
    // is empty for a passing script.
    const char* message;
  };
  // Tolerances are shown on both sides of their limit: a fill of 0.4 passes for 0.41 within 0.02
  // but fails for 0.6 within 0.01. Float prefs match by value, as 0.50 does against "0.5", while
  // int 500 does not match string 500. The two limits for a wait agree at 60 frames a second,
  // since 3600 s are 216000 frames, and a frame count must be whole, so "1.5f" is refused. In the
  // colour row, #ff8000 is a value and the later "# orange" is a comment.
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
      // What a player sees and hears, each form passing and failing once.
      {"expect sound menu_music heard\nexpect sound engine playing\nexpect sound engine silent\n"
       "expect sound click stopped\n",
       0, ""},
      {"expect sound engine heard\n", 1,
       "s.txt:1: expected sound engine heard, saw playing, not heard"},
      {"expect sound menu_music stopped\n", 1,
       "s.txt:1: expected sound menu_music stopped, saw heard"},
      {"expect sound horn playing\n", 1, "s.txt:1: expected sound horn playing, saw no such clip"},
      {"expect sound click loud\n", 2, "s.txt:1: expected playing, stopped, heard or silent"},
      {"expect sound-count click 2\nreset sounds\nexpect sound-count click 0\n", 0, ""},
      {"expect sound-count click 3\n", 1, "s.txt:1: expected click started 3 times, saw 2 times"},
      {"expect opened https://example.org/a\nexpect shared \"Park it\"\n", 0, ""},
      {"expect opened https://example.org/b\n", 1,
       "s.txt:1: expected opened \"https://example.org/b\", saw \"https://example.org/a\""},
      {"expect shared \"Drive\"\n", 1,
       "s.txt:1: expected shared \"Drive\", saw \"Quorvale\nPark it right\""},
      {"expect fill /Bar 0.41 0.02\n", 0, ""},
      {"expect fill /Bar 0.6 0.01\n", 1,
       "s.txt:1: expected fill 0.6 within 0.01 at /Bar, saw 0.4000"},
      {"expect fill /Nothing 0.6 0.01\n", 1,
       "s.txt:1: expected fill 0.6 within 0.01 at /Nothing, saw no image there"},
      {"expect colour /Bar #ff8000 1 # orange\n", 0, ""},
      {"expect colour /Bar #00ff00 8\n", 1,
       "s.txt:1: expected colour #00ff00 within 8 at /Bar, saw #ff8000"},
      {"expect colour /Bar red 8\n", 2, "s.txt:1: expected a colour like #ff8800"},
      {"expect sprite /Bar bar_fill_green\n", 0, ""},
      {"expect sprite /Bar bar_fill_red\n", 1,
       "s.txt:1: expected sprite bar_fill_red at /Bar, saw bar_fill_green"},
      {"expect rect /Bar 10 20 300 40 0.5\n", 0, ""},
      {"expect rect /Bar 10 25 300 40 1\n", 1,
       "s.txt:1: expected /Bar at (10, 25) sized 300 x 40 within 1, saw (10.0, 20.0) sized 300.0 x "
       "40.0"},
      {"expect interactable /Canvas/Play\nexpect not-interactable /Canvas/Exit\n", 0, ""},
      {"expect interactable /Canvas/Exit\n", 1,
       "s.txt:1: expected /Canvas/Exit interactable, saw not interactable"},
      {"expect not-interactable /Canvas/Coins\n", 1,
       "s.txt:1: expected /Canvas/Coins not-interactable, saw no button there"},
      {"expect count Sound_Controller 1\n", 0, ""},
      {"expect count Sound_Controller 2\n", 1,
       "s.txt:1: expected 2 Sound_Controller components, saw 1"},
      {"expect count Nothing 0\n", 1,
       "s.txt:1: expected 0 Nothing components, saw no component type Nothing"},
      {"log-mark\nexpect log-since-mark \"late\"\n", 0, ""},
      {"expect log-since-mark \"late\"\n", 1,
       "s.txt:1: expected a log line with \"late\" since the mark, saw none"},
      {"drag /Canvas/Play 10 0 soon\n", 2, "s.txt:1: expected seconds like 0.5s (at most 3600s)"},
      {"reset everything\n", 2, "s.txt:1: expected reset sounds"},
  };
  for (const Row& row : rows) {
    // Each row needs a new host because scripts change it. After "reset sounds", a shared host
    // would report 0 clicks where a later row expects "saw 2 times", and a mark left by log-mark
    // would let the row without one pass.
    FakeHost host;
    // The name given here is the prefix of the messages. Lines count from 1, so a failure in the
    // second line starts with "s.txt:2:".
    const ScriptResult r = runScript(parseScript("s.txt", row.text), host);
    EXPECT_EQ(r.exitCode, row.code) << row.text;
    EXPECT_EQ(r.message, row.message) << row.text;
  }
}

TEST(Script, WaitsAndActionsDriveTheHost) {
  FakeHost host;
  // The last drag gives its time as a plain 1 without the "s", which is also read as seconds.
  const auto script = parseScript("s.txt",
                                  "wait 30f\nwait 0.5s\nhold /Pad/Gas 1s\nkey tap Escape\n"
                                  "call /Hud GamePlayCanvasPanel.ButtonClicked \"Pause\"\n"
                                  "call /Hud GamePlayCanvasPanel.Resume\nload Mission1\n"
                                  "drag /Wheel 120 0 0.5s\ndrag /Wheel -40 0 1\n");
  // Stops here if the script fails, since the counts below mean nothing for a run that ended
  // early.
  ASSERT_EQ(runScript(script, host).exitCode, 0);
  // The terms are wait 30f, wait 0.5s, hold for 1s and one frame between the down and up of key
  // tap. The drags add none, because FakeHost::drag only records its duration.
  EXPECT_EQ(host.frames, 30 + 30 + 60 + 1);
  // Order matters as well as content: hold must press before it releases, and key tap must send
  // down before up.
  EXPECT_EQ(host.actions, (std::vector<std::string>{
                              "press /Pad/Gas", "release /Pad/Gas", "down Escape", "up Escape",
                              "call /Hud GamePlayCanvasPanel.ButtonClicked Pause",
                              "call /Hud GamePlayCanvasPanel.Resume -", "load Mission1",
                              "drag /Wheel 120 0 0.5", "drag /Wheel -40 0 1"}));
}

}  // namespace
}  // namespace qv::automation

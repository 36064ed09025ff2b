/*
 * Plays the commands of a parsed script against a host, in order, and stops at the first that
 * fails. runScript() turns away a script with parse errors before the host is touched; Runner then
 * sends each command through step(), and `expect` lines go on to expectStep() and
 * expectObserved(). Failed actions and expectations alike end in fail(), which stores the code and
 * message and returns false to stop the run. The steps index words and unwrap durations on the
 * strength of parseScript()'s checks, while other numbers are parsed here, when their command is
 * reached.
 */
#include "platform/automation/script_runner.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include "platform/compat/from_chars.h"

namespace qv::automation {
namespace {

// The whole word has to be one finite number: trailing characters, as in 1.5m, infinity and NaN
// all give nullopt.
std::optional<float> parseFloat(const std::string& word) {
  float v = 0.0f;
  const auto [ptr, ec] = qv::fromChars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

// A count of things: a whole number from 0.
std::optional<int> parseCount(const std::string& word) {
  int n = 0;
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
  // Reading 2.5 stops at the point and 3x at the letter, so neither reaches the end of the word
  // and both are refused.
  if (ec != std::errc() || ptr != word.data() + word.size() || n < 0) return std::nullopt;
  return n;
}

// Keeps references to the script and the host, so both have to outlive it; runScript() uses it as
// a temporary within one call.
class Runner {
 public:
  Runner(const Script& script, ScriptHost& host) : script_(script), host_(host) {}

  ScriptResult run() {
    for (const Command& c : script_.commands) {
      // Set before the step, because fail() reads the line number through it.
      command_ = &c;
      if (!step(c.words)) return result_;
    }
    return {};
  }

 private:
  // Code 1 is a failed action or expectation, code 2 an argument that does not parse. The false it
  // returns travels up through step() and ends run().
  bool fail(int code, const std::string& what) {
    result_ = {code, fmt::format("{}:{}: {}", script_.file, command_->line, what)};
    return false;
  }
  // The host answers an action with text: empty means it was done, anything else is the reason it
  // failed.
  bool act(const std::string& error) { return error.empty() || fail(1, error); }
  // Returns false whatever it is given, so `matches || expected(...)` is a complete check, and the
  // message is built only on a mismatch.
  bool expected(const std::string& what, const std::string& saw) {
    return fail(1, fmt::format("expected {}, saw {}", what, saw));
  }

  void advance(const Duration& d) {
    // Seconds round up to whole frames: 0.05 s at 0.02 s a frame is 2.5, so 3 frames run. Taking
    // off 1e-9 keeps a quotient that rounding error left just above a whole number, such as
    // 75.0000000001, from costing an extra frame.
    const double frames = d.frames ? d.amount : std::ceil(d.amount / host_.frameSeconds() - 1e-9);
    for (long i = 0; i < static_cast<long>(frames); ++i) host_.advanceFrame();
  }

  bool step(const std::vector<std::string>& w) {
    const std::string& verb = w[0];
    if (verb == "wait") {
      // checkCommand() accepted this word with the same parser, so the optional holds a value.
      advance(*parseDuration(w[1]));
      return true;
    }
    if (verb == "tap") return act(host_.tap(w[1]));
    if (verb == "press") return act(host_.press(w[1]));
    if (verb == "release") return act(host_.release(w[1]));
    if (verb == "hold") {
      // A failed press ends the step at once, without the wait or the release.
      if (!act(host_.press(w[1]))) return false;
      advance(*parseDuration(w[2]));
      return act(host_.release(w[1]));
    }
    if (verb == "key") return keyStep(w[1], w[2]);
    if (verb == "tilt") {
      const auto x = parseFloat(w[1]);
      // The parser checked only the word count here, so a bad number comes to light when the run
      // reaches it, after earlier commands have taken effect.
      return x ? act(host_.tilt(*x)) : fail(2, "expected a number after tilt");
    }
    if (verb == "call") {
      // The argument may be left out, and the host then gets nullopt, which stays distinct from an
      // empty string given as "".
      return act(host_.call(w[1], w[2], w.size() > 3 ? std::optional(w[3]) : std::nullopt));
    }
    if (verb == "load") return act(host_.load(w[1]));
    if (verb == "screenshot") return act(host_.screenshot(w[1]));
    if (verb == "drag") return dragStep(w);
    if (verb == "reset") {
      host_.resetSounds();
      return true;
    }
    if (verb == "log-mark") {
      host_.markLog();
      return true;
    }
    // The other verbs the parser lets through are handled above, so this is an `expect` line. A
    // new verb needs its branch before this point.
    return expectStep(w);
  }

  bool dragStep(const std::vector<std::string>& w) {
    const auto dx = parseFloat(w[2]);
    const auto dy = parseFloat(w[3]);
    if (!dx || !dy) return fail(2, "expected numbers: drag PATH DX DY SECONDS");
    // A bare 0.5 counts as seconds, by the same rule checkCommand() used to accept the word, so
    // `d` has a value.
    const auto d = parseDuration(w[4].back() == 's' ? w[4] : w[4] + "s");
    return act(host_.drag(w[1], *dx, *dy, d->amount));
  }

  bool keyStep(const std::string& how, const std::string& name) {
    if (how == "tap") {
      if (!act(host_.key(name, true))) return false;
      // Lets one frame run with the key down; without it, press and release would fall between the
      // same two frames.
      host_.advanceFrame();
      return act(host_.key(name, false));
    }
    return act(host_.key(name, how == "down"));
  }

  bool expectStep(const std::vector<std::string>& w) {
    const std::string& what = w[1];
    if (what == "shown" || what == "hidden") {
      const auto s = host_.shown(w[2]);
      // A missing node fails both forms: `expect hidden` does not pass for a node that is not
      // there.
      if (!s) return expected(fmt::format("{} {}", w[2], what), "no such node");
      if (*s != (what == "shown"))
        return expected(fmt::format("{} {}", w[2], what), *s ? "shown" : "hidden");
      return true;
    }
    if (what == "text") {
      const auto t = host_.text(w[2]);
      if (!t) return expected(fmt::format("text \"{}\" at {}", w[3], w[2]), "no label there");
      if (*t != w[3])
        return expected(fmt::format("text \"{}\" at {}", w[3], w[2]), "\"" + *t + "\"");
      return true;
    }
    if (what == "pref") return expectPref(w[2], w[3], w[4]);
    if (what == "absent-pref") {
      const auto p = host_.pref(w[2]);
      // The pair holds the value first and the type name second, so the message reads like "int
      // 690".
      if (p) return expected(w[2] + " absent", fmt::format("{} {}", p->second, p->first));
      return true;
    }
    if (what == "log") {
      return host_.logged(w[2]) || expected(fmt::format("a log line with \"{}\"", w[2]), "none");
    }
    if (what == "scene") {
      const std::string s = host_.sceneName();
      return s == w[2] || expected("scene " + w[2], s.empty() ? "no scene" : s);
    }
    if (what == "near") return expectNear(w);
    return expectObserved(w);
  }

  // What the player sees and hears beyond nodes and texts.
  bool expectObserved(const std::vector<std::string>& w) {
    const std::string& what = w[1];
    if (what == "log-since-mark") {
      return host_.loggedSinceMark(w[2]) ||
             expected(fmt::format("a log line with \"{}\" since the mark", w[2]), "none");
    }
    if (what == "sound") return expectSound(w[2], w[3]);
    if (what == "sound-count") return expectSoundCount(w[2], w[3]);
    // An opened address has to match in full, while a share only needs to contain the text.
    if (what == "opened") return expectListed(host_.opened(), w[2], "opened", false);
    if (what == "shared") return expectListed(host_.shared(), w[2], "shared", true);
    if (what == "fill") return expectFill(w);
    if (what == "colour") return expectColour(w);
    if (what == "sprite") {
      const auto s = host_.sprite(w[2]);
      if (!s) return expected(fmt::format("sprite {} at {}", w[3], w[2]), "no image there");
      return *s == w[3] ||
             expected(fmt::format("sprite {} at {}", w[3], w[2]), s->empty() ? "no sprite" : *s);
    }
    if (what == "rect") return expectRect(w);
    if (what == "interactable" || what == "not-interactable") {
      const auto i = host_.interactable(w[2]);
      const std::string want = fmt::format("{} {}", w[2], what);
      if (!i) return expected(want, "no button there");
      return *i == (what == "interactable") ||
             expected(want, *i ? "interactable" : "not interactable");
    }
    // The remaining `expect` words are handled above or in expectStep(), which leaves `count`. A
    // new expectation needs its own branch, or it would be treated as a count.
    return expectCount(w[2], w[3]);
  }

  bool expectSound(const std::string& clip, const std::string& state) {
    const auto s = host_.sound(clip);
    const std::string want = fmt::format("sound {} {}", clip, state);
    if (!s) return expected(want, "no such clip");
    // `silent` is the opposite of `heard`, not of `playing`: a clip that plays unheard satisfies
    // both `playing` and `silent`.
    const bool ok = state == "playing"   ? s->playing
                    : state == "stopped" ? !s->playing
                    : state == "heard"   ? s->heard
                                         : !s->heard;
    if (ok) return true;
    return expected(want, s->heard ? "heard" : (s->playing ? "playing, not heard" : "stopped"));
  }

  bool expectSoundCount(const std::string& clip, const std::string& count) {
    const auto parsed = parseCount(count);
    // Parsed before the host is asked, so a malformed count gives code 2 even when the clip is
    // unknown.
    if (!parsed) return fail(2, "expected a whole number of starts");
    const int n = *parsed;
    const auto s = host_.sound(clip);
    const std::string want = fmt::format("{} started {} times", clip, n);
    if (!s) return expected(want, "no such clip");
    return s->starts == n || expected(want, fmt::format("{} times", s->starts));
  }

  bool expectListed(const std::vector<std::string>& seen, const std::string& text, const char* what,
                    bool partial) {
    for (const auto& s : seen) {
      if (partial ? s.find(text) != std::string::npos : s == text) return true;
    }
    std::string all;
    // Gives "a", "b" for two entries. An empty result means nothing was seen, since even an empty
    // entry adds its quotes.
    for (const auto& s : seen) all += (all.empty() ? "\"" : ", \"") + s + "\"";
    return expected(fmt::format("{} \"{}\"", what, text), all.empty() ? "nothing" : all);
  }

  bool expectFill(const std::vector<std::string>& w) {
    const auto value = parseFloat(w[3]);
    const auto tolerance = parseFloat(w[4]);
    if (!value || !tolerance) return fail(2, "expected numbers: expect fill PATH VALUE TOLERANCE");
    const auto f = host_.fill(w[2]);
    const std::string want = fmt::format("fill {} within {} at {}", *value, *tolerance, w[2]);
    if (!f) return expected(want, "no image there");
    // The tolerance is inclusive: for 0.5 within 0.01, 0.505 passes and 0.52 fails. A NaN from the
    // host fails too, because comparing with it is false.
    return std::fabs(*f - *value) <= *tolerance || expected(want, fmt::format("{:.4f}", *f));
  }

  bool expectColour(const std::vector<std::string>& w) {
    const auto want = parseColourText(w[3]);
    const auto tolerance = parseFloat(w[4]);
    if (!tolerance) return fail(2, "expected a tolerance: expect colour PATH #RRGGBB TOLERANCE");
    const auto c = host_.colour(w[2]);
    const std::string what = fmt::format("colour {} within {} at {}", w[3], *tolerance, w[2]);
    if (!c) return expected(what, "no image or label there");
    // Scaled by 255 to match the parsed colour: 0.5 becomes 127.5, which is within 1 of the 128 in
    // #808080. Each channel has to be within the tolerance by itself.
    const float got[3] = {c->r * 255.0F, c->g * 255.0F, c->b * 255.0F};
    bool close = true;
    for (std::size_t i = 0; i < 3; ++i)
      close = close && std::fabs(got[i] - (*want)[i]) <= *tolerance;
    if (close) return true;
    return expected(what, fmt::format("#{:02x}{:02x}{:02x}", static_cast<int>(std::lround(got[0])),
                                      static_cast<int>(std::lround(got[1])),
                                      static_cast<int>(std::lround(got[2]))));
  }

  bool expectRect(const std::vector<std::string>& w) {
    // Words 3 to 7: x, y, width, height and the tolerance, which applies to each of the four
    // separately.
    float v[5];
    for (std::size_t i = 0; i < 5; ++i) {
      const auto f = parseFloat(w[3 + i]);
      if (!f) return fail(2, "expected numbers: expect rect PATH X Y W H TOLERANCE");
      v[i] = *f;
    }
    const auto r = host_.rect(w[2]);
    const std::string want =
        fmt::format("{} at ({}, {}) sized {} x {} within {}", w[2], v[0], v[1], v[2], v[3], v[4]);
    if (!r) return expected(want, "not on a canvas");
    const bool close = std::fabs(r->x - v[0]) <= v[4] && std::fabs(r->y - v[1]) <= v[4] &&
                       std::fabs(r->width - v[2]) <= v[4] && std::fabs(r->height - v[3]) <= v[4];
    if (close) return true;
    return expected(want, fmt::format("({:.1f}, {:.1f}) sized {:.1f} x {:.1f}", r->x, r->y,
                                      r->width, r->height));
  }

  bool expectCount(const std::string& type, const std::string& count) {
    const auto parsed = parseCount(count);
    if (!parsed) return fail(2, "expected a whole number of components");
    const int n = *parsed;
    const auto c = host_.count(type);
    const std::string want = fmt::format("{} {} components", n, type);
    if (!c) return expected(want, "no component type " + type);
    return *c == n || expected(want, fmt::format("{}", *c));
  }

  bool expectPref(const std::string& key, const std::string& type, const std::string& value) {
    const auto p = host_.pref(key);
    const std::string want = fmt::format("{} {} {}", key, type, value);
    if (!p) return expected(want, "no such key");
    // The type has to match as well as the value: a stored string 690 does not satisfy `int 690`.
    if (p->second != type) return expected(want, fmt::format("{} {}", p->second, p->first));
    // Floats compare by value, so 1.50 matches 1.5, while int and string compare as text, so 007
    // does not match 7. Stored text that is not a number falls through to the failure at the end.
    if (type == "float") {
      const auto a = parseFloat(p->first);
      const auto b = parseFloat(value);
      if (!b) return fail(2, "expected a float value");
      if (a && *a == *b) return true;
    } else if (p->first == value) {
      return true;
    }
    return expected(want, fmt::format("{} {}", p->second, p->first));
  }

  bool expectNear(const std::vector<std::string>& w) {
    float v[4];
    for (int i = 0; i < 4; ++i) {
      const auto f = parseFloat(w[3 + static_cast<std::size_t>(i)]);
      if (!f) return fail(2, "expected numbers: expect near PATH X Y Z TOLERANCE");
      v[i] = *f;
    }
    const auto p = host_.position(w[2]);
    const std::string want =
        fmt::format("{} within {} of ({}, {}, {})", w[2], v[3], v[0], v[1], v[2]);
    if (!p) return expected(want, "no such node");
    // Straight-line distance, not a limit per axis: for (1, 0, 2) within 0.05, a node at (1.04, 0,
    // 2.04) is about 0.057 away and fails.
    const float d = std::sqrt((p->x - v[0]) * (p->x - v[0]) + (p->y - v[1]) * (p->y - v[1]) +
                              (p->z - v[2]) * (p->z - v[2]));
    if (d <= v[3]) return true;
    return expected(want, fmt::format("({:.3f}, {:.3f}, {:.3f})", p->x, p->y, p->z));
  }

  const Script& script_;
  ScriptHost& host_;
  const Command* command_ = nullptr;
  // Written only by fail(); a run that reaches the end returns a fresh result instead.
  ScriptResult result_;
};

}  // namespace

ScriptResult runScript(const Script& script, ScriptHost& host) {
  // Passes on only the first parse error; the full list stays in `script.errors`.
  if (!script.ok()) return {2, script.errors.front()};
  return Runner(script, host).run();
}

}  // namespace qv::automation

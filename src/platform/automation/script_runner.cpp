#include "platform/automation/script_runner.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace qv::automation {
namespace {

std::optional<float> parseFloat(const std::string& word) {
  float v = 0.0f;
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

class Runner {
public:
  Runner(const Script& script, ScriptHost& host) : script_(script), host_(host) {}

  ScriptResult run() {
    for (const Command& c : script_.commands) {
      command_ = &c;
      if (!step(c.words)) return result_;
    }
    return {};
  }

private:
  bool fail(int code, const std::string& what) {
    result_ = {code, fmt::format("{}:{}: {}", script_.file, command_->line, what)};
    return false;
  }
  bool act(const std::string& error) { return error.empty() || fail(1, error); }
  bool expected(const std::string& what, const std::string& saw) {
    return fail(1, fmt::format("expected {}, saw {}", what, saw));
  }

  void advance(const Duration& d) {
    const double frames =
        d.frames ? d.amount : std::ceil(d.amount / host_.frameSeconds() - 1e-9);
    for (long i = 0; i < static_cast<long>(frames); ++i) host_.advanceFrame();
  }

  bool step(const std::vector<std::string>& w) {
    const std::string& verb = w[0];
    if (verb == "wait") {
      advance(*parseDuration(w[1]));
      return true;
    }
    if (verb == "tap") return act(host_.tap(w[1]));
    if (verb == "press") return act(host_.press(w[1]));
    if (verb == "release") return act(host_.release(w[1]));
    if (verb == "hold") {
      if (!act(host_.press(w[1]))) return false;
      advance(*parseDuration(w[2]));
      return act(host_.release(w[1]));
    }
    if (verb == "key") return keyStep(w[1], w[2]);
    if (verb == "tilt") {
      const auto x = parseFloat(w[1]);
      return x ? act(host_.tilt(*x)) : fail(2, "expected a number after tilt");
    }
    if (verb == "call") {
      return act(host_.call(w[1], w[2], w.size() > 3 ? std::optional(w[3]) : std::nullopt));
    }
    if (verb == "load") return act(host_.load(w[1]));
    if (verb == "screenshot") return act(host_.screenshot(w[1]));
    return expectStep(w);
  }

  bool keyStep(const std::string& how, const std::string& name) {
    if (how == "tap") {
      if (!act(host_.key(name, true))) return false;
      host_.advanceFrame();
      return act(host_.key(name, false));
    }
    return act(host_.key(name, how == "down"));
  }

  bool expectStep(const std::vector<std::string>& w) {
    const std::string& what = w[1];
    if (what == "shown" || what == "hidden") {
      const auto s = host_.shown(w[2]);
      if (!s) return expected(fmt::format("{} {}", w[2], what), "no such node");
      if (*s != (what == "shown")) return expected(fmt::format("{} {}", w[2], what), *s ? "shown" : "hidden");
      return true;
    }
    if (what == "text") {
      const auto t = host_.text(w[2]);
      if (!t) return expected(fmt::format("text \"{}\" at {}", w[3], w[2]), "no label there");
      if (*t != w[3]) return expected(fmt::format("text \"{}\" at {}", w[3], w[2]), "\"" + *t + "\"");
      return true;
    }
    if (what == "pref") return expectPref(w[2], w[3], w[4]);
    if (what == "absent-pref") {
      const auto p = host_.pref(w[2]);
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
    return expectNear(w);
  }

  bool expectPref(const std::string& key, const std::string& type, const std::string& value) {
    const auto p = host_.pref(key);
    const std::string want = fmt::format("{} {} {}", key, type, value);
    if (!p) return expected(want, "no such key");
    if (p->second != type) return expected(want, fmt::format("{} {}", p->second, p->first));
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
    const std::string want = fmt::format("{} within {} of ({}, {}, {})", w[2], v[3], v[0], v[1], v[2]);
    if (!p) return expected(want, "no such node");
    const float d = std::sqrt((p->x - v[0]) * (p->x - v[0]) + (p->y - v[1]) * (p->y - v[1]) +
                              (p->z - v[2]) * (p->z - v[2]));
    if (d <= v[3]) return true;
    return expected(want, fmt::format("({:.3f}, {:.3f}, {:.3f})", p->x, p->y, p->z));
  }

  const Script& script_;
  ScriptHost& host_;
  const Command* command_ = nullptr;
  ScriptResult result_;
};

}  // namespace

ScriptResult runScript(const Script& script, ScriptHost& host) {
  if (!script.ok()) return {2, script.errors.front()};
  return Runner(script, host).run();
}

}  // namespace qv::automation

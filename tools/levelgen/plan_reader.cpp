/*
 * Turns the JSON text of a mission into a MissionPlan or a list of what is wrong with it.
 * readPlanFile loads the text, parsePlan parses it, and a Reader goes down from the mission to its
 * levels and on to their places, pieces, routes and animals. Small typed readers fetch the single
 * values. A bad value is noted in errors_ and reading goes on with the default, so one run can
 * report many problems. Only at the end does parsePlan look at errors_ and choose between the plan
 * and the messages.
 */
#include "levelgen/plan_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "levelgen/piece_kinds.h"

namespace qv::levelgen {
namespace {

using nlohmann::json;

// Walks one document, collecting every problem with its JSON pointer.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // The root's pointer is the empty string, which would be hard to see in a message, so it is
  // printed as "/".
  void error(const std::string& pointer, const std::string& what) {
    errors_.push_back(fmt::format("{}: {}: {}", source_, pointer.empty() ? "/" : pointer, what));
  }
  [[nodiscard]] const std::vector<std::string>& errors() const { return errors_; }

  // True only when a value was stored. Callers hang their range checks on that, so a default is
  // not checked and a value of the wrong type is not reported twice. An absent optional key leaves
  // `out` as it was.
  bool number(const json& obj, const std::string& at, const char* key, float& out,
              bool required = false) {
    if (!obj.contains(key)) {
      if (required) error(at, fmt::format("\"{}\" is missing", key));
      return false;
    }
    // operator[] on a const json needs an existing key, so the contains check has to come first
    // here and in the other readers.
    const json& v = obj[key];
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
      error(at + "/" + key, "expected a number");
      return false;
    }
    out = v.get<float>();
    return true;
  }

  void integer(const json& obj, const std::string& at, const char* key, int& out,
               bool required = false) {
    if (!obj.contains(key)) {
      if (required) error(at, fmt::format("\"{}\" is missing", key));
      return;
    }
    // Goes by how the number is written: 3 is accepted, 3.0 is a floating-point value and is
    // refused.
    if (!obj[key].is_number_integer()) {
      error(at + "/" + key, "expected a whole number");
      return;
    }
    out = obj[key].get<int>();
  }

  void text(const json& obj, const std::string& at, const char* key, std::string& out,
            bool required = false) {
    if (!obj.contains(key)) {
      if (required) error(at, fmt::format("\"{}\" is missing", key));
      return;
    }
    if (!obj[key].is_string()) {
      error(at + "/" + key, "expected a string");
      return;
    }
    out = obj[key].get<std::string>();
  }

  void flag(const json& obj, const std::string& at, const char* key, bool& out) {
    if (!obj.contains(key)) return;
    if (!obj[key].is_boolean()) {
      error(at + "/" + key, "expected true or false");
      return;
    }
    out = obj[key].get<bool>();
  }

  // Writes N floats from `out` on. Callers pass the address of a glm vector's x, so N must match
  // that vector's size. A bad element stops the copy with the earlier ones already written, which
  // does no harm since the error rejects the plan.
  template <int N>
  bool vec(const json& obj, const std::string& at, const char* key, float* out,
           bool required = false) {
    if (!obj.contains(key)) {
      if (required) error(at, fmt::format("\"{}\" is missing", key));
      return false;
    }
    const json& v = obj[key];
    if (!v.is_array() || v.size() != N) {
      error(at + "/" + key, fmt::format("expected an array of {} numbers", N));
      return false;
    }
    for (int i = 0; i < N; ++i) {
      if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) {
        error(fmt::format("{}/{}/{}", at, key, i), "expected a number");
        return false;
      }
      out[i] = v[i].get<float>();
    }
    return true;
  }

  // An empty string counts as no colour, and the piece builder then uses its own paint. Otherwise
  // it takes a '#' and six hex digits, seven characters in all: "#12345g" fails on its last
  // letter.
  void colour(const json& obj, const std::string& at, std::string& out) {
    text(obj, at, "color", out);
    if (out.empty()) return;
    const bool ok = out.size() == 7 && out[0] == '#' &&
                    out.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) error(at + "/color", "expected a colour as \"#rrggbb\"");
  }

  // A value that is not an object gets one message and returns here, rather than one more for each
  // missing key.
  Place place(const json& obj, const std::string& at) {
    Place p;
    if (!obj.is_object()) {
      error(at, "expected an object with \"at\" and \"heading\"");
      return p;
    }
    vec<2>(obj, at, "at", &p.at.x, true);
    number(obj, at, "heading", p.heading, true);
    number(obj, at, "elevation", p.elevation);
    return p;
  }

  Piece piece(const json& obj, const std::string& at) {
    Piece p;
    if (!obj.is_object()) {
      error(at, "expected a piece object");
      return p;
    }
    text(obj, at, "kind", p.kind, true);
    // Null for an unknown kind. The checks that depend on the kind are then skipped, while the
    // other fields are still read and checked.
    const PieceKind* kind = findPieceKind(p.kind);
    if (!p.kind.empty() && kind == nullptr) {
      error(at + "/kind", fmt::format("unknown kind \"{}\" (known: {})", p.kind, pieceKindNames()));
    }
    vec<2>(obj, at, "at", &p.at.x, true);
    const bool hasTo = vec<2>(obj, at, "to", &p.to.x);
    if (kind && kind->needsTo && !hasTo) error(at, "\"to\" is missing");
    // Zero is allowed on each axis; sizeOr in the piece builder reads it as "use the default".
    if (vec<3>(obj, at, "size", &p.size.x) &&
        (p.size.x < 0.0f || p.size.y < 0.0f || p.size.z < 0.0f)) {
      error(at + "/size", "sizes must not be negative");
    }
    number(obj, at, "heading", p.heading);
    number(obj, at, "elevation", p.elevation);
    colour(obj, at, p.color);
    integer(obj, at, "count", p.count);
    // Zero passes: cone rows and container stacks raise a small count to their own minimum.
    if (p.count < 0) error(at + "/count", "must not be negative");
    integer(obj, at, "seed", p.seed);
    text(obj, at, "pattern", p.pattern);
    if (kind && kind->needsPattern && p.pattern.empty()) error(at, "\"pattern\" is missing");
    // Runs for a pattern on a kind that takes none as well. Its set of letters is empty, so the
    // first letter is reported as unknown.
    if (kind && !p.pattern.empty()) checkPattern(*kind, p.pattern, at + "/pattern");
    // The upper limit is included and the lower is not: 60 passes, 0 fails.
    if (number(obj, at, "kmh", p.kmh) && (p.kmh <= 0.0f || p.kmh > 60.0f)) {
      error(at + "/kmh", "must lie in (0, 60]");
    }
    flag(obj, at, "loop", p.loop);
    p.via = points(obj, at, "via");
    if (p.loop && p.via.empty()) error(at, "a loop needs at least one \"via\" point");
    return p;
  }

  // A letter the generator does not know would silently leave a hole in the level.
  void checkPattern(const PieceKind& kind, const std::string& pattern, const std::string& at) {
    // Stops at the first unknown letter, so the row check below sees only known letters and
    // separators.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (kind.patternLetters.find(pattern[i]) == std::string_view::npos) {
        error(at, fmt::format("unknown letter '{}' at {} (known: {})", pattern[i], i,
                              kind.patternLetters));
        return;
      }
    }
    if (kind.name != "cityGrid") return;
    // The grid must be square: one row more than there are slashes, and as many blocks in each row
    // as there are rows. "BT/AL" has two rows of two and passes; "BTA/LMB" has two rows of three
    // and fails.
    std::size_t rows = 1;
    for (char ch : pattern) rows += ch == '/' ? 1 : 0;
    std::size_t start = 0;
    // `<=` rather than `<`, so that the empty row after a trailing slash is checked too:
    // "BTA/LMB/" counts three rows and fails on the last, which has no blocks.
    while (start <= pattern.size()) {
      // After the last slash find returns npos, and min turns that into the end of the pattern.
      const std::size_t end = std::min(pattern.find('/', start), pattern.size());
      if (end - start != rows) {
        error(at, fmt::format("a grid of {} rows needs {} blocks in every row", rows, rows));
        return;
      }
      start = end + 1;
    }
  }

  // An optional array of [x, z] points.
  std::vector<glm::vec2> points(const json& obj, const std::string& at, const char* key) {
    std::vector<glm::vec2> out;
    if (!obj.contains(key)) return out;
    if (!obj[key].is_array()) {
      error(at + "/" + key, "expected an array of [x, z] points");
      return out;
    }
    // Bad points are left out of the result, but messages use the index in the JSON, so they still
    // name the right element.
    for (std::size_t i = 0; i < obj[key].size(); ++i) {
      const std::string pat = fmt::format("{}/{}/{}", at, key, i);
      const json& v = obj[key][i];
      if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
          !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>())) {
        error(pat, "expected a point as [x, z]");
        continue;
      }
      out.emplace_back(v[0].get<float>(), v[1].get<float>());
    }
    return out;
  }

  std::vector<Piece> pieces(const json& obj, const std::string& at, const char* key) {
    std::vector<Piece> out;
    // No key means no pieces, which is not an error.
    if (!obj.contains(key)) return out;
    if (!obj[key].is_array()) {
      error(at + "/" + key, "expected an array of pieces");
      return out;
    }
    for (std::size_t i = 0; i < obj[key].size(); ++i) {
      // A piece with problems is added as well; its errors keep the plan from being returned.
      out.push_back(piece(obj[key][i], fmt::format("{}/{}/{}", at, key, i)));
    }
    return out;
  }

  std::vector<Waypoint> route(const json& obj, const std::string& at) {
    std::vector<Waypoint> out;
    // The route is required, unlike the piece lists. Missing, of the wrong type and empty all
    // share one message.
    if (!obj.contains("route") || !obj["route"].is_array() || obj["route"].empty()) {
      error(at, "\"route\" must be a non-empty array of waypoints");
      return out;
    }
    for (std::size_t i = 0; i < obj["route"].size(); ++i) {
      const json& w = obj["route"][i];
      const std::string wat = fmt::format("{}/route/{}", at, i);
      Waypoint p;
      if (!w.is_object()) {
        error(wat, "expected a waypoint object");
        continue;
      }
      vec<2>(w, wat, "at", &p.at.x, true);
      if (number(w, wat, "kmh", p.kmh, true) && (p.kmh <= 0.0f || p.kmh > 60.0f)) {
        error(wat + "/kmh", "must lie in (0, 60]");
      }
      flag(w, wat, "reverse", p.reverse);
      out.push_back(p);
    }
    return out;
  }

  // No "animal" key gives an empty optional without an error. Once the key is there, place,
  // trigger and destination are required, while triggerSize and speed may keep their defaults.
  std::optional<Animal> animal(const json& obj, const std::string& at) {
    if (!obj.contains("animal")) return std::nullopt;
    const json& a = obj["animal"];
    const std::string aat = at + "/animal";
    if (!a.is_object()) {
      error(aat, "expected an object");
      return std::nullopt;
    }
    Animal out;
    if (a.contains("place"))
      out.place = place(a["place"], aat + "/place");
    else
      error(aat, "\"place\" is missing");
    vec<2>(a, aat, "trigger", &out.trigger.x, true);
    vec<2>(a, aat, "triggerSize", &out.triggerSize.x);
    vec<2>(a, aat, "destination", &out.destination.x, true);
    if (number(a, aat, "speed", out.speed) && out.speed <= 0.0f) {
      error(aat + "/speed", "must be positive");
    }
    return out;
  }

  LevelPlan level(const json& obj, const std::string& at) {
    LevelPlan l;
    if (!obj.is_object()) {
      error(at, "expected a level object");
      return l;
    }
    integer(obj, at, "level", l.number, true);
    text(obj, at, "title", l.title);
    if (obj.contains("start"))
      l.start = place(obj["start"], at + "/start");
    else
      error(at, "\"start\" is missing");
    if (!obj.contains("bay")) {
      error(at, "\"bay\" is missing");
    } else {
      l.bay.place = place(obj["bay"], at + "/bay");
      // Only a given size is checked: x is the width and y the length. When "bay" is not an
      // object, place has already said so; contains is then false and this adds no second message.
      if (vec<2>(obj["bay"], at + "/bay", "size", &l.bay.size.x) &&
          (l.bay.size.x < 2.2f || l.bay.size.y < 4.6f)) {
        error(at + "/bay/size", "a bay must be at least 2.2 m wide and 4.6 m long");
      }
    }
    l.pieces = pieces(obj, at, "pieces");
    l.route = route(obj, at);
    l.animal = animal(obj, at);
    return l;
  }

  // The top of the walk. Pointers start from the empty string here, so a key at this level is
  // reported as "/area" and a level's as "/levels/0/start".
  MissionPlan mission(const json& doc) {
    MissionPlan m;
    if (!doc.is_object()) {
      error("", "expected an object");
      return m;
    }
    integer(doc, "", "mission", m.mission, true);
    text(doc, "", "scene", m.scene, true);
    text(doc, "", "area", m.area, true);
    if (!m.area.empty() && m.area != "downtown" && m.area != "harbour" && m.area != "market") {
      error("/area", "expected \"downtown\", \"harbour\" or \"market\"");
    }
    flag(doc, "", "statusHud", m.statusHud);
    m.backdrop = pieces(doc, "", "backdrop");
    if (!doc.contains("levels") || !doc["levels"].is_array()) {
      error("/levels", "expected an array of levels");
      return m;
    }
    for (std::size_t i = 0; i < doc["levels"].size(); ++i) {
      const std::string at = fmt::format("/levels/{}", i);
      m.levels.push_back(level(doc["levels"][i], at));
      // The number must be the array index plus one: the first level is 1, and a file that starts
      // with 2 is reported at /levels/0/level.
      if (m.levels.back().number != static_cast<int>(i) + 1) {
        error(at + "/level",
              fmt::format("levels must be numbered 1, 2, ... in order; expected {}", i + 1));
      }
    }
    return m;
  }

 private:
  std::string source_;
  std::vector<std::string> errors_;
};

}  // namespace

std::variant<MissionPlan, PlanErrors> parsePlan(const std::string& text,
                                                const std::string& source) {
  json doc;
  try {
    // No callback; then exceptions on, so that bad syntax reaches the catch below; then comments
    // ignored.
    doc = json::parse(text, nullptr, true, true);
  } catch (const json::parse_error& e) {
    return PlanErrors{{fmt::format("{}: /: not JSON: {}", source, e.what())}};
  }
  Reader reader(source);
  MissionPlan plan = reader.mission(doc);
  // One error is enough to drop the whole plan, so callers do not see the half-filled fields.
  if (!reader.errors().empty()) return PlanErrors{reader.errors()};
  return plan;
}

std::variant<MissionPlan, PlanErrors> readPlanFile(const std::filesystem::path& file) {
  // Binary mode keeps line ends as they are in the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) return PlanErrors{{fmt::format("{}: /: cannot be read", file.string())}};
  std::stringstream text;
  // An empty file leaves the text empty, and parsePlan reports that as not JSON.
  text << in.rdbuf();
  // Messages about the contents carry only the file name; the one for an unreadable file has the
  // path as given.
  return parsePlan(text.str(), file.filename().string());
}

}  // namespace qv::levelgen

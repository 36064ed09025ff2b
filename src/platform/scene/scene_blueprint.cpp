/*
 * Reads a scene's JSON into a tree of node blueprints, expanding prefab files in place and
 * gathering errors instead of stopping at the first. The entry points parse the top document and
 * hand it to one reader, which walks the nodes recursively and writes into the caller's blueprint.
 * A prefab instance is filled from the prefab's root first and then from its own keys, so later
 * values win; overrides reach nodes further down. Component layers point into the parsed documents
 * and share ownership of them. Counters, prefab stack and cache span the scene and its prefabs.
 */
#include "platform/scene/scene_blueprint.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "platform/scene/field_codec.h"
#include "platform/scene/nested_json.h"

namespace qv::scene {
namespace {

using Json = nlohmann::json;
using DocPtr = std::shared_ptr<const Json>;

// Counts prefab files open inside one another: with 16 on the stack, one more include is refused
// even if no file repeats.
constexpr int kMaxPrefabDepth = 16;
// Nodes below nodes, prefabs expanded. The deepest scene reaches 8; building and destroying a
// node tree recurses once per level.
constexpr int kMaxNodeDepth = 100;
// A mission has about 4,000 nodes. Prefabs that include prefabs multiply: ten small files can
// ask for a hundred million nodes, so reading stops at these counts with an error.
constexpr std::size_t kMaxNodes = 100'000;
// Counts component entries as they are read, so a prefab's component with two overrides uses
// three.
constexpr std::size_t kMaxComponentLayers = 1'000'000;
// Values shown in a message are cut to this many characters.
constexpr std::size_t kMaxShownValue = 60;

// Reading state shared by the scene file and every prefab it includes.
class BlueprintReader {
 public:
  BlueprintReader(std::filesystem::path assetRoot, SceneBlueprint& out)
      : assetRoot_(std::move(assetRoot)), out_(out) {}

  void readScene(const std::string& file, const DocPtr& doc);

  // Returns null after recording the error against `file` itself, so a caller only has to pass the
  // null on.
  DocPtr parseText(const std::string& file, const std::string& text) {
    NestedJsonResult parsed = parseNestedJson(text);
    if (parsed.error) {
      error({file, parsed.error->pointer}, parsed.error->what);
      return nullptr;
    }
    return std::make_shared<const Json>(std::move(parsed.value));
  }

  // A file that can't be opened is reported at `from`, the place that asked for it; bad JSON is
  // reported inside the file. An absolute `file` replaces the asset root in the join, which is how
  // a scene outside the asset folder is read.
  DocPtr loadFile(const std::string& file, const Origin& from) {
    std::ifstream in(assetRoot_ / file, std::ios::binary);
    if (!in) {
      error(from, "cannot open " + (assetRoot_ / file).string());
      return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseText(file, text.str());
  }

 private:
  // The pointer of a whole document is the empty string, printed as "/".
  void error(const Origin& at, std::string_view what) {
    out_.errors.push_back(
        fmt::format("{}: {}: {}", at.file, at.pointer.empty() ? "/" : at.pointer, what));
  }

  bool readNode(const DocPtr& doc, const Json& j, const Origin& at, NodeBlueprint& node,
                bool isPrefabRoot, int depth);
  bool withinLimits(const Origin& at, int depth);
  bool stopReading(const Origin& at);
  bool readNodeKey(const DocPtr& doc, const std::string& key, const Json& value, const Origin& at,
                   NodeBlueprint& node, int depth);
  void readComponents(const DocPtr& doc, const Json& list, const Origin& at, NodeBlueprint& node);
  bool readComponent(const DocPtr& doc, const Json& c, const Origin& at, NodeBlueprint& node,
                     std::unordered_map<std::string, std::size_t>& overridable);
  void readChildren(const DocPtr& doc, const Json& list, const Origin& at, NodeBlueprint& node,
                    int depth);
  void readOverrides(const DocPtr& doc, const Json& map, const Origin& at, NodeBlueprint& node);
  bool includePrefab(const Json& value, const Origin& at, NodeBlueprint& node, int depth);
  bool readVec3(const Json& j, const Origin& at, glm::vec3& out);
  bool safeAssetPath(const std::string& path) const;

  std::filesystem::path assetRoot_;
  SceneBlueprint& out_;
  // Prefab files being expanded right now, outermost first; including one of these again would
  // never end.
  std::vector<std::string> prefabStack_;
  // Parsed prefabs by the path as written, so a file with fifty instances is read and parsed once.
  std::map<std::string, DocPtr> prefabCache_;
  // Not the same as the blueprint's nodeCount: a node counts here before it is known to be valid,
  // and the number never goes down.
  std::size_t nodesStarted_ = 0;
  std::size_t componentLayers_ = 0;
  bool overLimit_ = false;  // a count limit was hit: stop reading, say so once
};

std::string shortDump(const Json& j) {
  std::string text = j.dump();
  if (text.size() > kMaxShownValue) text = text.substr(0, kMaxShownValue) + "...";
  return text;
}

// Keys can hold '/', as override paths do, so the token is escaped to stay one level of the
// pointer.
Origin child(const Origin& at, std::string_view token) {
  return {at.file, at.pointer + "/" + escapePointerToken(token)};
}
Origin child(const Origin& at, std::size_t index) {
  return {at.file, at.pointer + "/" + std::to_string(index)};
}

// Unknown keys are reported but don't stop the read. Roots are at depth 1; a root that fails is
// left out while the ones after it are still read.
void BlueprintReader::readScene(const std::string& file, const DocPtr& doc) {
  const Origin top{file, ""};
  if (!doc->is_object()) {
    error(top, "a scene file is an object with \"nodes\"");
    return;
  }
  for (const auto& [key, value] : doc->items()) {
    if (key == "nodes") continue;
    if (key != "comment") error(child(top, key), "unknown key " + key);
  }
  const auto it = doc->find("nodes");
  if (it == doc->end() || !it->is_array()) {
    error(child(top, "nodes"), "expected an array of nodes");
    return;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    NodeBlueprint node;
    if (readNode(doc, (*it)[i], child(child(top, "nodes"), i), node, false, 1)) {
      out_.roots.push_back(std::move(node));
    }
  }
}

// Once a count limit is hit this refuses without a message, so the loops still running up the call
// stack end quickly and add no more node errors. Too much depth refuses just that branch: a node
// at depth 101 is reported and reading goes on elsewhere.
bool BlueprintReader::withinLimits(const Origin& at, int depth) {
  if (overLimit_) return false;
  if (depth > kMaxNodeDepth) {
    error(at, fmt::format("nodes nested deeper than {} levels (prefabs included)", kMaxNodeDepth));
    return false;
  }
  if (nodesStarted_ >= kMaxNodes) return stopReading(at);
  return true;
}

// Returns false so that callers can report and refuse in one statement.
bool BlueprintReader::stopReading(const Origin& at) {
  overLimit_ = true;
  error(at, fmt::format("the scene grows past {} nodes or {} components (prefabs included); "
                        "reading stopped here",
                        kMaxNodes, kMaxComponentLayers));
  return false;
}

// Fills `node` and returns false if it must not be kept. With isPrefabRoot, `node` is the
// instance's own, filled by the prefab before the instance's keys are read.
bool BlueprintReader::readNode(const DocPtr& doc, const Json& j, const Origin& at,
                               NodeBlueprint& node, bool isPrefabRoot, int depth) {
  // A prefab's root is the same node as its instance, which already passed the limits and was
  // counted at this depth.
  if (!isPrefabRoot && !withinLimits(at, depth)) return false;
  if (!isPrefabRoot) ++nodesStarted_;  // counted on the way in: parents are still being read
  node.origin = at;
  if (!j.is_object()) {
    error(at, "expected a node object, got " + jsonTypeName(j));
    return false;
  }
  // A prefab comes first so the instance's own keys override it.
  if (const auto p = j.find("prefab"); p != j.end()) {
    if (isPrefabRoot) {
      error(child(at, "prefab"), "a prefab's root cannot itself be a prefab instance");
      return false;
    }
    if (!includePrefab(*p, child(at, "prefab"), node, depth)) return false;
    // Reading the prefab's root set the origin to the prefab file; this node is placed by the
    // instance, so it points there again.
    node.origin = at;
  } else if (!j.contains("name")) {
    // An instance may go without a name, since its prefab's root has to have one.
    error(at, "a node needs a \"name\"");
    return false;
  }
  bool ok = true;
  // The default JSON object keeps its keys sorted, not in file order: "children" is read before
  // "overrides", so an override path can also reach a child the instance adds itself.
  for (const auto& [key, value] : j.items()) {
    if (key == "prefab") continue;
    // The call stands left of && so that the keys after a bad one are still read and checked.
    ok = readNodeKey(doc, key, value, child(at, key), node, depth) && ok;
  }
  ++out_.nodeCount;
  return ok;
}

// False means the node is dropped. Trouble inside components, children or overrides is recorded
// but still returns true: the node stays, and the recorded errors keep the scene from being built.
bool BlueprintReader::readNodeKey(const DocPtr& doc, const std::string& key, const Json& value,
                                  const Origin& at, NodeBlueprint& node, int depth) {
  auto expect = [&](bool good, std::string_view what) {
    if (!good) error(at, fmt::format("expected {}, got {}", what, jsonTypeName(value)));
    return good;
  };
  if (key == "name") {
    if (!expect(value.is_string() && !value.get_ref<const std::string&>().empty(),
                "a non-empty string")) {
      return false;
    }
    node.name = value.get<std::string>();
    // The slash separates names in override paths and in lookups such as "/Root/Child", so a name
    // holding one could not be reached.
    if (node.name.find('/') != std::string::npos) {
      error(at, "a node name cannot contain '/'");
      return false;
    }
  } else if (key == "tag") {
    if (!expect(value.is_string(), "a string")) return false;
    node.tag = value.get<std::string>();
  } else if (key == "shown") {
    if (!expect(value.is_boolean(), "a bool")) return false;
    node.shown = value.get<bool>();
  } else if (key == "survivesLoads") {
    if (!expect(value.is_boolean(), "a bool")) return false;
    node.survivesLoads = value.get<bool>();
  } else if (key == "position") {
    return readVec3(value, at, node.position);
  } else if (key == "rotation") {
    glm::vec3 euler{0.0f};
    if (!readVec3(value, at, euler)) return false;
    node.rotation = eulerDegreesToQuat(euler);
  } else if (key == "scale") {
    // A single number scales evenly: 2 gives (2, 2, 2).
    if (value.is_number()) {
      node.scale = glm::vec3(value.get<float>());
      return true;
    }
    return readVec3(value, at, node.scale);
  } else if (key == "components") {
    readComponents(doc, value, at, node);
  } else if (key == "children") {
    readChildren(doc, value, at, node, depth);
  } else if (key == "overrides") {
    readOverrides(doc, value, at, node);
  } else if (key != "comment") {
    error(at, "unknown node key " + key);
    return false;
  }
  return true;
}

void BlueprintReader::readComponents(const DocPtr& doc, const Json& list, const Origin& at,
                                     NodeBlueprint& node) {
  if (!list.is_array()) {
    error(at, "expected an array of components, got " + jsonTypeName(list));
    return;
  }
  // An instance's component of a type the prefab already has overrides its fields. Only
  // components from other files (the prefab's) can be overridden, so they are indexed once here
  // and a node with many components reads in linear time. The last one of a type wins.
  std::unordered_map<std::string, std::size_t> overridable;
  // front() relies on each component having a layer, which holds because readComponent adds the
  // two together. The first layer tells which file a component came from, even after other files
  // have put layers on it.
  for (std::size_t i = 0; i < node.components.size(); ++i) {
    if (node.components[i].layers.front().origin.file != at.file) {
      overridable[node.components[i].type] = i;
    }
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!readComponent(doc, list[i], child(at, i), node, overridable)) return;
  }
}

// Returns false just when a count limit stops the read; a malformed entry is reported and returns
// true, so the rest of the list is still checked.
bool BlueprintReader::readComponent(const DocPtr& doc, const Json& c, const Origin& at,
                                    NodeBlueprint& node,
                                    std::unordered_map<std::string, std::size_t>& overridable) {
  if (overLimit_) return false;
  if (componentLayers_ >= kMaxComponentLayers) return stopReading(at);
  ++componentLayers_;
  const auto typeField = c.is_object() ? c.find("type") : c.end();
  if (!c.is_object() || typeField == c.end() || !typeField->is_string()) {
    error(at, "a component is an object with a \"type\" string");
    return true;
  }
  const std::string& type = typeField->get_ref<const std::string&>();
  bool enabled = true;
  if (const auto e = c.find("enabled"); e != c.end()) {
    if (!e->is_boolean()) {
      error(child(at, "enabled"), "expected a bool, got " + jsonTypeName(*e));
      return true;
    }
    enabled = e->get<bool>();
  }
  ComponentBlueprint* target = nullptr;
  if (const auto found = overridable.find(type); found != overridable.end()) {
    target = &node.components[found->second];
  } else {
    // The new component is not put into the index: two entries of one type in the same list make
    // two components, unless the prefab already has that type, when both become layers of it.
    node.components.push_back({type, enabled, {}});
    target = &node.components.back();
  }
  target->enabled = enabled;
  // `c` is an element inside `doc`, so its address holds as long as the document lives, which the
  // layer sees to by keeping `doc`. Appending keeps the prefab's fields before the overrides.
  target->layers.push_back({at, doc, &c});
  return true;
}

// Children are appended, so an instance's own come after the ones its prefab brought.
void BlueprintReader::readChildren(const DocPtr& doc, const Json& list, const Origin& at,
                                   NodeBlueprint& node, int depth) {
  if (!list.is_array()) {
    error(at, "expected an array of nodes, got " + jsonTypeName(list));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    NodeBlueprint childNode;
    if (readNode(doc, list[i], child(at, i), childNode, false, depth + 1)) {
      node.children.push_back(std::move(childNode));
    }
  }
}

// "overrides": {"Body/Paint": [{"type": "MeshRenderer", "color": "#c03030"}]} sets fields of
// components below a prefab instance, by their path relative to it.
void BlueprintReader::readOverrides(const DocPtr& doc, const Json& map, const Origin& at,
                                    NodeBlueprint& node) {
  if (!map.is_object()) {
    error(at, "expected an object of node paths, got " + jsonTypeName(map));
    return;
  }
  for (const auto& [path, list] : map.items()) {
    NodeBlueprint* target = &node;
    std::string_view rest = path;
    // "Body/Paint" takes two rounds: `part` is "Body" with "Paint" left over, then `part` is
    // "Paint" and `rest` is empty. An empty path skips the loop and means the node itself.
    while (target && !rest.empty()) {
      const auto slash = rest.find('/');
      const std::string_view part = rest.substr(0, slash);
      NodeBlueprint* next = nullptr;
      // There is no break, so among children with the same name the last one is taken.
      for (auto& c : target->children) {
        if (c.name == part) next = &c;
      }
      target = next;
      rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    if (!target) {
      error(child(at, path), "no node " + path + " below this one");
      continue;
    }
    // This changes the target's components but no `children` vector, so the pointer found above
    // stays valid.
    readComponents(doc, list, child(at, path), *target);
  }
}

// Goes by the path's text alone and doesn't look at the disk. A ".." part is refused wherever it
// stands, so "a/../b.json" fails too, while "a..b.json" is an ordinary name.
bool BlueprintReader::safeAssetPath(const std::string& path) const {
  const std::filesystem::path p(path);
  if (path.empty() || p.is_absolute()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

// On false, readNode gives up on the instance and looks at none of its other keys.
bool BlueprintReader::includePrefab(const Json& value, const Origin& at, NodeBlueprint& node,
                                    int depth) {
  if (!value.is_string()) {
    error(at, "expected a prefab path, got " + jsonTypeName(value));
    return false;
  }
  const std::string file = value.get<std::string>();
  if (!safeAssetPath(file)) {
    error(at, "a prefab path is relative to the asset folder and stays inside it: " + file);
    return false;
  }
  if (std::find(prefabStack_.begin(), prefabStack_.end(), file) != prefabStack_.end() ||
      prefabStack_.size() >= kMaxPrefabDepth) {
    error(at, "prefab " + file + " includes itself");
    return false;
  }
  DocPtr doc;
  if (auto cached = prefabCache_.find(file); cached != prefabCache_.end()) {
    doc = cached->second;
  } else {
    // A file that fails to load is not cached: each instance that asks for it tries again, and a
    // failed open is reported at that instance.
    doc = loadFile(file, at);
    if (!doc) return false;
    prefabCache_[file] = doc;
  }
  const Origin top{file, ""};
  if (!doc->is_object() || !doc->contains("root")) {
    error(top, "a prefab file is an object with a \"root\" node");
    return false;
  }
  // The file is on the stack just while its nodes are read, so instances side by side are allowed
  // and nesting in itself is not. The depth is passed on unchanged, as the prefab's root takes the
  // instance's place.
  prefabStack_.push_back(file);
  const bool ok = readNode(doc, (*doc)["root"], child(top, "root"), node, true, depth);
  prefabStack_.pop_back();
  --out_.nodeCount;  // the instance counts the node once
  return ok;
}

// On failure `out` keeps its earlier value, which may be the prefab's.
bool BlueprintReader::readVec3(const Json& j, const Origin& at, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
      !j[2].is_number()) {
    error(at, "expected an array of 3 numbers, got " + shortDump(j));
    return false;
  }
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

}  // namespace

glm::quat eulerDegreesToQuat(const glm::vec3& degrees) {
  // The rightmost factor of a quaternion product turns first. Degrees (90, 90, 0) take +Z to -Y by
  // the pitch, and the yaw leaves it there; with yaw first it would end at +X.
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Text that doesn't parse still gives a blueprint, with no nodes and an error in it, so callers
// check ok().
SceneBlueprint parseSceneBlueprint(const std::filesystem::path& assetRoot, const std::string& file,
                                   const std::string& text, const std::string& sceneName) {
  SceneBlueprint out;
  out.name = sceneName;
  out.file = file;
  BlueprintReader reader(assetRoot, out);
  if (auto doc = reader.parseText(file, text)) reader.readScene(file, doc);
  return out;
}

SceneBlueprint readSceneBlueprint(const std::filesystem::path& assetRoot,
                                  const std::string& relativeFile, const std::string& sceneName) {
  SceneBlueprint out;
  out.name = sceneName;
  out.file = relativeFile;
  BlueprintReader reader(assetRoot, out);
  // No other file asked for the scene, so a failed open is reported at the scene's own top.
  if (auto doc = reader.loadFile(relativeFile, Origin{relativeFile, ""})) {
    reader.readScene(relativeFile, doc);
  }
  return out;
}

}  // namespace qv::scene

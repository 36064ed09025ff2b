/*
 * Turns a mission plan and a kit of prefabs into the JSON tree of one scene. missionScene adds the
 * root nodes in a fixed order, from the environment to the gameplay HUD, and sends the ground, the
 * city and the levels through partNode, which walks a part and its children recursively. Vehicles,
 * sound and HUD nodes are written as JSON directly. Nodes refer to each other by scene path, so a
 * node's name and the strings that point to it have to change together.
 */
#include "levelgen/scene_writer.h"

#include <fmt/format.h>

#include "levelgen/city_layout.h"
#include "levelgen/json_text.h"
#include "levelgen/level_parts.h"
#include "levelgen/physics_layout.h"
#include "levelgen/pieces.h"
#include "levelgen/status_hud.h"
#include "levelgen/time_of_day.h"

namespace qv::levelgen {
namespace {

using nlohmann::ordered_json;

// Reads the three floats that start at v.x, so it relies on x, y and z lying next to each other in
// memory; drift below does the same with two.
ordered_json vec3(const glm::vec3& v) {
  return roundedVec(&v.x, 3);
}

// Shape, size, colour and a set static flag are written even at their defaults; the optional looks
// appear only when they are switched on. A missing key therefore means "off", and a negative value
// is dropped just like zero.
ordered_json meshComponent(const MeshLook& m) {
  ordered_json c{{"type", "MeshRenderer"}, {"shape", m.shape}, {"size", vec3(m.size)}};
  c["color"] = m.color;
  if (!m.texture.empty()) {
    c["texture"] = m.texture;
    c["textureScale"] = rounded(m.textureScale);
  }
  if (!m.emissive.empty()) c["emissive"] = m.emissive;
  if (m.specular > 0.0f) c["specular"] = rounded(m.specular);
  if (m.bevel > 0.0f) c["bevel"] = rounded(m.bevel);
  if (m.segments > 0) c["segments"] = m.segments;
  if (m.lowHeight > 0.0f) c["lowHeight"] = rounded(m.lowHeight);
  if (m.unlit) c["unlit"] = true;
  if (m.skyReflect > 0.0f) c["skyReflect"] = rounded(m.skyReflect);
  if (m.drift != glm::vec2(0.0f)) c["drift"] = roundedVec(&m.drift.x, 2);
  if (m.swell > 0.0f) c["swell"] = rounded(m.swell);
  if (m.isStatic) c["static"] = true;
  return c;
}

// The shape decides which dimensions count: a box writes its size, a sphere its radius, and a
// cylinder or capsule radius and height. Values set for another shape are dropped without notice,
// such as a radius on a box.
ordered_json colliderComponent(const HitShape& s) {
  ordered_json c{{"type", "Collider"}, {"shape", s.shape}};
  if (s.shape == "box") {
    c["size"] = vec3(s.size);
  } else {
    c["radius"] = rounded(s.radius);
    if (s.shape != "sphere") c["height"] = rounded(s.height);
  }
  if (s.center != glm::vec3(0.0f)) c["center"] = vec3(s.center);
  if (s.trigger) c["isTrigger"] = true;
  // 0.5 is HitShape's own default and exact as a float, so the plain comparison reliably spots an
  // untouched friction.
  if (s.friction != 0.5f) c["friction"] = rounded(s.friction);
  return c;
}

// The scene events the car passes on: zones it drives into and, with the status HUD, the
// damage of hard impacts.
ordered_json contactEvents(bool statusHud) {
  ordered_json events{{"type", "PlayerContactEvents"}};
  // The target /StatusHud is in the scene only when missionScene adds that node, which it does
  // under the same condition that it passes in here.
  if (statusHud) {
    events["onHardImpact"] = ordered_json::array(
        {{{"target", "/StatusHud"}, {"call", "UIController.damage_HealthBAR"}}});
  }
  return events;
}

// A player vehicle, hidden until the HUD shows the chosen one, with the parking judge wired to
// the HUD's bars and the level-complete panel's figures.
ordered_json vehicleNode(const KitVehicle& v, const std::string& name, bool judged,
                         bool statusHud) {
  ordered_json n{{"prefab", v.prefab}, {"name", name}, {"shown", false}};
  // The references below lead into /HUD, so a vehicle is judged only when the kit names a HUD
  // prefab.
  if (judged) {
    const std::string figures = "/HUD/Complete/Panel/Figures/";
    n["components"] = ordered_json::array({{{"type", "PlayeScore_Handler"},
                                            {"ref_fill_image", "/HUD/ParkBar/Track/Fill"},
                                            {"ref_hit_image", "/HUD/HitBar/Track/Fill"},
                                            {"ref_Time", figures + "Time/Value"},
                                            {"ref_Reward_hit", figures + "RewardHit/Value"},
                                            {"ref_Bonous", figures + "Bonus/Value"},
                                            {"ref_Total", figures + "Total/Value"}},
                                           contactEvents(statusHud)});
    // Where a health bar counts the knocks, the body shows them.
    if (statusHud) n["components"].push_back({{"type", "BodyDamage"}});
  }
  // The override sets the colour of the prefab's Body node; with no paint there is no override at
  // all, and the prefab's colour stays.
  if (!v.paint.empty()) {
    n["overrides"] = {
        {"Body", ordered_json::array({{{"type", "MeshRenderer"}, {"color", v.paint}}})}};
  }
  return n;
}

// The sound controller and the settings and event hubs, as the menu scene has them: the first
// instance of each lives on, so these matter when a mission is the first scene loaded.
std::vector<ordered_json> soundNodes() {
  // The clip names used here are also entries of the sound catalog in soundgen, so renaming a clip
  // has to be done in both places.
  ordered_json sound{
      {"name", "Sound"},
      {"components",
       ordered_json::array(
           {{{"type", "AudioSource"}, {"clip", "gameplay_music"}, {"loop", true}, {"volume", 0.8}},
            {{"type", "AudioListener"}},
            {{"type", "Sound_Controller"},
             {"ButtonSound", "click"},
             {"ref_whistles", {"whistle1", "whistle2", "whistle3"}},
             {"VoiceOvers", {"voice1", "voice2", "voice3"}},
             {"gameComplete", "level_complete"},
             {"gameFailed", "level_failed"}}})}};
  return {sound,
          {{"name", "Constants"}, {"components", ordered_json::array({{{"type", "Constants"}}})}},
          {{"name", "ActionHandler"},
           {"components", ordered_json::array({{{"type", "ActionHandler"}}})}}};
}

}  // namespace

ordered_json partNode(const Part& part) {
  // ordered_json keeps keys in the order they are first set, so the order of these statements is
  // the key order of the node.
  ordered_json n;
  if (!part.prefab.empty()) n["prefab"] = part.prefab;
  n["name"] = part.name;
  if (!part.tag.empty()) n["tag"] = part.tag;
  if (!part.shown) n["shown"] = false;
  if (part.position != glm::vec3(0.0f)) n["position"] = vec3(part.position);
  // Either angle being set writes all three, as pitch, yaw, roll: a yaw of 90 alone gives [0, 90,
  // 0].
  if (part.yaw != 0.0f || part.pitch != 0.0f) {
    n["rotation"] = ordered_json::array({rounded(part.pitch), rounded(part.yaw), 0});
  }
  ordered_json components = ordered_json::array();
  // Mesh and collider come first and the part's own further components follow in their given
  // order.
  if (part.mesh) components.push_back(meshComponent(*part.mesh));
  if (part.collider) components.push_back(colliderComponent(*part.collider));
  for (const auto& c : part.components) components.push_back(c);
  if (!components.empty()) n["components"] = components;
  // An untouched overrides field is null, while one that was filled and emptied again is an empty
  // object; neither is written.
  if (!part.overrides.is_null() && !part.overrides.empty()) n["overrides"] = part.overrides;
  if (!part.children.empty()) {
    ordered_json children = ordered_json::array();
    // A child's position is in its parent's frame, so it is passed on unchanged.
    for (const Part& c : part.children) children.push_back(partNode(c));
    n["children"] = children;
  }
  return n;
}

ordered_json missionScene(const MissionPlan& plan, const SceneKit& kit) {
  const Palette& palette = paletteFor(plan.area);
  ordered_json nodes = ordered_json::array();

  ordered_json environment{{"name", "Environment"},
                           {"components", ordered_json::array({environmentFor(plan.area)})}};
  nodes.push_back(environment);

  // The ground is a body of its own: the car always touches it, and a touch of the city's
  // compound body should still be news when the car runs into a wall.
  Part ground = groundPart(palette.ground, palette.groundTexture);
  // Has to be added before partNode copies the part into JSON; a component pushed afterwards would
  // not reach the scene.
  ground.components.push_back({{"type", "StaticBatchRoot"}});
  nodes.push_back(partNode(ground));
  Part city;
  city.name = "City";
  city.components.push_back({{"type", "StaticBatchRoot"}});
  city.components.push_back(staticCompound());
  // The pieces become children of the one City part, whose static compound was added above, rather
  // than root nodes of their own.
  for (Part& p : buildPieces(plan.backdrop, plan.area, "")) city.children.push_back(std::move(p));
  nodes.push_back(partNode(city));

  ordered_json levels{{"name", "Levels"}, {"children", ordered_json::array()}};
  ordered_json levelPaths = ordered_json::array();
  // The node and its path are added in the same pass, so both lists follow the plan's order. Level
  // number 7 gives /Levels/Level7, which resolves only if levelPart names its node that way.
  for (const LevelPlan& l : plan.levels) {
    levels["children"].push_back(partNode(levelPart(l, plan.area, kit.arrow)));
    levelPaths.push_back(fmt::format("/Levels/Level{}", l.number));
  }
  nodes.push_back(levels);

  ordered_json vehiclePaths = ordered_json::array();
  // With no vehicles there is no Vehicles node, and the HUD below gets an empty list of paths.
  if (!kit.vehicles.empty()) {
    ordered_json vehicles{{"name", "Vehicles"}, {"children", ordered_json::array()}};
    for (std::size_t i = 0; i < kit.vehicles.size(); ++i) {
      // Named by index, not by prefab, so two entries with the same prefab still get different
      // paths: the first vehicle is /Vehicles/Vehicle0.
      const std::string name = fmt::format("Vehicle{}", i);
      vehicles["children"].push_back(
          vehicleNode(kit.vehicles[i], name, !kit.hud.empty(), plan.statusHud && !kit.hud.empty()));
      vehiclePaths.push_back("/Vehicles/" + name);
    }
    nodes.push_back(vehicles);
  }

  nodes.push_back(
      {{"name", "ChaseCamera"},
       {"components", ordered_json::array({{{"type", "ChaseCamera"}}, {{"type", "Camera"}}})}});
  // Without a HUD prefab the sound nodes and the status HUD are left out too, even if the plan
  // asks for a status HUD.
  if (!kit.hud.empty()) {
    for (ordered_json& n : soundNodes()) nodes.push_back(std::move(n));
    // Drawn under the HUD, so that the HUD's panels and their blockers cover it.
    if (plan.statusHud) nodes.push_back(statusHudNode());
    nodes.push_back(
        {{"prefab", kit.hud},
         {"name", "HUD"},
         {"components", ordered_json::array({{{"type", "GamePlayCanvasPanel"},
                                              {"Levels", levelPaths},
                                              {"ref_Total_Vechicle", vehiclePaths}}})}});
  }
  return {{"comment", fmt::format("Mission {} ({}), written by qv_levelgen from "
                                  "assets/levels/mission{}.json: change the plan, not this file.",
                                  plan.mission, plan.area, plan.mission)},
          {"nodes", nodes}};
}

std::string sceneText(const ordered_json& scene) {
  return compactText(scene) + "\n";
}

}  // namespace qv::levelgen

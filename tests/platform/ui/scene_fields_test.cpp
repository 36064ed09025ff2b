/*
 * Feeds component JSON to the real scene loader and checks that a bad field produces an error that
 * points to it. Each case goes through firstError, which wraps the component text in a small
 * canvas scene and turns the loader's exception into a string. A final case with many valid fields
 * must load without an error, and another test registers the UI types a second time.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace qv::ui::testing {
namespace {

class SceneFields : public UiTest {
 protected:
  // The loader's first message for one component on a node under a canvas; empty if it loads.
  std::string firstError(const std::string& component) {
    try {
      // The text is pasted into the array as it stands, so it may hold several components
      // separated by commas. N has a child named Child so that a reference can find a node that
      // exists but carries no Image.
      load(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "N", "children": [{"name": "Child"}], "components": [)" +
           component + "]}]}]}");
    } catch (const std::exception& e) {
      return e.what();
    }
    // A scene that loaded is removed again so the next case starts without its canvas. The
    // fixture's Rec node is marked to survive loads and stays available to bindings.
    world.unloadSceneNodes();
    return "";
  }
};

TEST_F(SceneFields, BadUiFieldsAreNamedByTheLoader) {
  struct Case {
    std::string component;
    const char* message;  // a part of the first error; empty: loads
  };
  // The two Slider references fail differently: Missing names no node at all, while Child is found
  // but has no components. The last case puts seven components on one node, and its button binding
  // calls an operation the fixture registers on Recorder.
  const Case cases[] = {
      {R"({"type": "Image", "fillMethod": "diagonal"})",
       "expected one of none, horizontal, vertical, radial"},
      {R"({"type": "Image", "fillOrigin": "middle"})", "automatic, left, right, top, bottom"},
      {R"({"type": "Label", "alignment": "middle"})", "topLeft, top, topRight"},
      {R"({"type": "Label", "outline": {"colour": "#000000"}})", "unknown field colour"},
      {R"({"type": "Label", "shadow": {"offset": [1]}})", "/shadow/offset"},
      {R"({"type": "Slider", "handle": "Missing"})", "no node at Missing"},
      {R"({"type": "Slider", "fillImage": "Child"})", "Child"},
      {R"({"type": "Slider", "direction": "up"})", "leftToRight, rightToLeft"},
      {R"({"type": "UiAnimation", "kind": "wobble"})", "pulse, bob, spin"},
      {R"({"type": "Button", "onClick": [{"target": "/Rec", "call": "Recorder.Jump"}]})",
       "Recorder has no operation Jump"},
      {R"({"type": "Canvas", "referenceResolution": "wide"})", "referenceResolution"},
      {R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1],
           "position": [1, 2], "size": [3, 4]},
          {"type": "Image", "sprite": "s", "color": "#10203040", "raycastTarget": false,
           "fillMethod": "radial", "fillOrigin": "left", "fillClockwise": false,
           "fillAmount": 0.3, "preserveAspect": true},
          {"type": "Label", "text": "t", "fontSize": 20, "bold": true, "alignment": "bottom",
           "wrap": false, "color": "#ffffff", "raycastTarget": true,
           "outline": {"color": "#000000", "width": 1},
           "shadow": {"color": "#000000", "offset": [1, 1]}},
          {"type": "Button", "interactable": false, "normalColor": "#ffffff",
           "pressedColor": "#eeeeee", "disabledColor": "#888888", "targetImage": ".",
           "onClick": [{"target": "/Rec", "call": "Recorder.Clicked", "arg": "x"}]},
          {"type": "UiAnimation", "kind": "spin", "speed": 2, "amplitude": 1,
           "useUnscaledTime": false},
          {"type": "ModalBlocker"}, {"type": "RectMask"})",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component);
    const std::string error = firstError(c.component);
    // The empty message needs its own branch: searching for an empty string succeeds in any text,
    // so the check below would pass even if loading had failed.
    if (*c.message == '\0') {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
  }
}

// The fixture's constructor has already registered the UI types, so this call is the second one on
// the same registry.
TEST_F(SceneFields, RegisteringTwiceIsHarmless) {
  EXPECT_NO_THROW(registerUiComponents(registry));
  EXPECT_NE(registry.find("RectMask"), nullptr);
}

}  // namespace
}  // namespace qv::ui::testing

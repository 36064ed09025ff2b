// The window, the context's life cycle, and the shaders on both GL dialects.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/log.h"
#include "platform/render/gl_fixture.h"
#include "platform/render/gl_program.h"
#include "platform/render/primitives.h"

namespace qv::render {
namespace {

using testing::near;
using testing::show;

// Shared settings for the tests here: a small window that is not shown and does not wait for the
// display's refresh.
WindowConfig hiddenWindow(bool gles = false) {
  // Called before the caller creates its window, as SDL picks its video driver when it is
  // initialised.
  testing::useHeadlessDrivers();
  WindowConfig config;
  config.width = 128;
  config.height = 96;
  config.hidden = true;
  config.vsync = false;
  config.gles = gles;
  return config;
}

// One lit box and one overlay quad: enough to run every program once.
Image drawProbe(Renderer& renderer, glm::ivec2 viewport) {
  const MeshId box = renderer.createMesh(makeRoundedBox({1, 1, 1}, 0.1F));
  Material m;
  // Orange, with far more red than blue, so a test can recognise the box by comparing two channels
  // whatever the lighting does.
  m.baseColor = {0.9F, 0.5F, 0.2F, 1};
  m.texture = TextureKind::brick;
  const MaterialId brick = renderer.createMaterial(m);
  FrameSettings s;
  s.viewportSize = viewport;
  s.view = glm::lookAt(glm::vec3(2, 2, 3), glm::vec3(0), glm::vec3(0, 1, 0));
  s.projection =
      glm::perspective(glm::radians(50.0F), float(viewport.x) / float(viewport.y), 0.1F, 50.0F);
  renderer.beginFrame(s);
  renderer.drawMesh(box, brick, glm::mat4(1));
  // Covers the top left 20 by 10 pixels in pure green, so pixel (5, 5) shows whether the overlay
  // was drawn.
  const Quad2D hud = Quad2D::solid({0, 0, 20, 10}, glm::vec4(0, 1, 0, 1));
  renderer.drawQuads2D({&hud, 1});
  renderer.endFrame();
  return renderer.readPixels();
}

TEST(GlContext, ShadersCompileAndDrawInAnOpenGlEs3Context) {
  std::string error;
  // Installed before the window and renderer are made, because a message from their creation is
  // looked up in it further down.
  log::CaptureSink sink;
  auto window = Window::create(hiddenWindow(true), &error);
  if (!window) {
    log::warningf("no OpenGL ES 3 context on this machine: {}", error);
    // A machine without this kind of context is no failure of the renderer, so the test is skipped
    // with the reason.
    GTEST_SKIP() << "no OpenGL ES 3 context: " << error;
  }
  ASSERT_TRUE(window->isGles());
  auto renderer = GlRenderer::create(*window, {}, &error);
  ASSERT_NE(renderer, nullptr) << error;
  EXPECT_EQ(renderer->dialect(), ShaderDialect::gles30);
  EXPECT_TRUE(sink.contains("OpenGL ES"));
  // Every step of the quality ladder has programs of its own (and Low a scaled framebuffer).
  for (RenderQuality q : {RenderQuality::high, RenderQuality::medium, RenderQuality::low}) {
    // Switching happens on the live renderer, so the loop also covers the change from one set of
    // programs to the next.
    renderer->setQuality(q);
    ASSERT_EQ(renderer->quality(), q);
    const Image image = drawProbe(*renderer, window->drawableSize());
    ASSERT_FALSE(image.empty());
    // The overlay keeps its exact colour at each quality, within one step per channel for
    // rounding.
    EXPECT_TRUE(near(image.at(5, 5), {0, 255, 0, 255}, 1)) << show(image.at(5, 5));
    const Rgba8 centre = image.at(image.width / 2, image.height / 2);
    // The lit colour varies with the quality, so the check asks just for clearly more red than
    // blue at the centre, where the camera looks.
    EXPECT_GT(centre[0], centre[2] + 20)
        << qualityName(q) << ": the brick box is missing: " << show(centre);
  }
}

// Asks the driver itself and not just the window's flag: the version must be at least 3.3 and the
// profile bits must include core.
TEST(GlContext, DesktopContextIsGl33CoreOrLater) {
  std::string error;
  auto window = Window::create(hiddenWindow(), &error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_FALSE(window->isGles());
  EXPECT_TRUE(epoxy_is_desktop_gl());
  EXPECT_GE(epoxy_gl_version(), 33);
  GLint profile = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
}

// A failed build returns null and a message that names the program and the stage, so a broken
// shader can be found from the log alone.
TEST(GlContext, ABrokenShaderFailsWithItsNameAndTheDriversMessage) {
  std::string error;
  auto window = Window::create(hiddenWindow(), &error);
  ASSERT_NE(window, nullptr) << error;
  log::CaptureSink sink;
  // The vertex shader is valid and the fragment shader uses an undeclared name, so the failure
  // must be put down to the fragment stage.
  const ShaderBodies broken{"headlight glow",
                            "void main() { gl_Position = vec4(0.0); }",
                            "out vec4 c; void main() { c = undefinedThing; }",
                            {}};
  {
    std::string message;
    EXPECT_EQ(GlProgram::build(broken, ShaderDialect::desktopGl33, message), nullptr);
    EXPECT_NE(message.find("headlight glow"), std::string::npos) << message;
    EXPECT_NE(message.find("fragment"), std::string::npos) << message;
    EXPECT_NE(message.find("undefinedThing"), std::string::npos) << "driver text: " << message;
    EXPECT_TRUE(sink.contains("headlight glow"));
  }
  // Each stage compiles by itself, but the shared variable is vec3 on one side and vec4 on the
  // other, which shows up only at linking.
  const ShaderBodies unlinkable{
      "mismatch",
      "out vec3 vOnlyHere; void main() { gl_Position = vec4(0.0); vOnlyHere = vec3(1.0); }",
      "in vec4 vOnlyHere; out vec4 c; void main() { c = vOnlyHere; }",
      {}};
  std::string message;
  EXPECT_EQ(GlProgram::build(unlinkable, ShaderDialect::desktopGl33, message), nullptr);
  EXPECT_NE(message.find("mismatch"), std::string::npos) << message;
  EXPECT_NE(message.find("link"), std::string::npos) << message;
}

// Destroys the window, and its context with it, while the renderer still holds GL objects. Calls
// made after that must turn into harmless refusals: invalid ids, empty images and a logged
// message.
TEST(GlContext, ARendererOutlivingItsContextMakesNoMoreGlCalls) {
  std::string error;
  auto window = Window::create(hiddenWindow(), &error);
  ASSERT_NE(window, nullptr) << error;
  auto renderer = GlRenderer::create(*window, {}, &error);
  ASSERT_NE(renderer, nullptr) << error;
  const MeshId box = renderer->createMesh(makeBox({1, 1, 1}));
  // Shows that the same call works while the context is alive, so the refusal below comes from the
  // lost context.
  EXPECT_TRUE(box.valid());
  log::CaptureSink sink;
  window.reset();
  EXPECT_FALSE(renderer->createMesh(makeBox({1, 1, 1})).valid());
  renderer->beginFrame(FrameSettings{});
  renderer->endFrame();
  EXPECT_TRUE(sink.contains("after the GL context was destroyed"));
  EXPECT_TRUE(renderer->readPixels().empty());
  // Destroying the renderer now cannot release its GL objects, as their context is gone; it
  // reports that in the log.
  renderer.reset();
  EXPECT_TRUE(sink.contains("outlived its GL context"));
}

// Reading pixels needs a finished frame; before that the result is an empty image and not an
// error.
TEST(GlContext, NothingToReadBeforeTheFirstFrameThenTheViewportSize) {
  std::string error;
  auto window = Window::create(hiddenWindow(), &error);
  ASSERT_NE(window, nullptr) << error;
  auto renderer = GlRenderer::create(*window, {}, &error);
  ASSERT_NE(renderer, nullptr) << error;
  EXPECT_TRUE(renderer->readPixels().empty());
  const Image image = drawProbe(*renderer, window->drawableSize());
  EXPECT_EQ(image.width, window->drawableSize().x);
  EXPECT_EQ(image.height, window->drawableSize().y);
}

TEST(GlContext, BadRendererOptionsAreRefused) {
  std::string error;
  auto window = Window::create(hiddenWindow(), &error);
  ASSERT_NE(window, nullptr) << error;
  log::CaptureSink sink;
  // The two rows change different fields, so the first and the second number are each checked, and
  // the message must mention a size.
  for (GlRendererOptions options :
       {GlRendererOptions{100, 256, 1}, GlRendererOptions{2048, 300, 1}}) {
    std::string message;
    EXPECT_EQ(GlRenderer::create(*window, options, &message), nullptr);
    EXPECT_NE(message.find("size"), std::string::npos) << message;
  }
}

// Gives each test its own hidden window with an emptied event queue, so that events counted later
// are the ones the test pushed.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = Window::create(hiddenWindow(), &error);
    ASSERT_NE(window_, nullptr) << error;
    window_->pollEvents();  // whatever the driver queued at creation
  }

  // Posts a window event as the system would, addressed to this window by its id. SDL copies the
  // event into its queue, so the local variable may go out of scope.
  void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_->handle());
    e.window.event = what;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, ReportsItsSizesAndResizes) {
  EXPECT_EQ(window_->windowSize(), glm::ivec2(128, 96));
  EXPECT_GE(window_->drawableSize().x, 128);  // equal here; larger on high-DPI screens
  EXPECT_TRUE(window_->setSize(200, 150));
  EXPECT_EQ(window_->windowSize(), glm::ivec2(200, 150));
  log::CaptureSink sink;
  // A zero width is refused and not clamped; the sink takes up what is logged about it.
  EXPECT_FALSE(window_->setSize(0, 150));
}

TEST_F(WindowTest, EveryEventIsHandedOverAndFlagsFollowThem) {
  // One event with the one-poll edge it must raise and the lasting state it must leave behind.
  struct Step {
    Uint8 event;
    // A pointer to member lets the loop below check a different flag for each row.
    bool WindowEvents::*edge;
    bool focus;
    bool minimised;
  };
  // The rows run in order on one window and build on each other: focus lost in the second row
  // stays lost through minimising and restoring.
  const Step steps[] = {
      {SDL_WINDOWEVENT_FOCUS_GAINED, &WindowEvents::focusGained, true, false},
      {SDL_WINDOWEVENT_FOCUS_LOST, &WindowEvents::focusLost, false, false},
      {SDL_WINDOWEVENT_MINIMIZED, &WindowEvents::minimised, false, true},
      {SDL_WINDOWEVENT_RESTORED, &WindowEvents::restored, false, false},
  };
  for (const Step& step : steps) {
    pushWindowEvent(step.event);
    int handed = 0;
    window_->pollEvents([&](const SDL_Event& e) {
      // Counts just the pushed event, since the driver may queue others of its own in the same
      // poll.
      if (e.type == SDL_WINDOWEVENT && e.window.event == step.event) ++handed;
    });
    EXPECT_EQ(handed, 1) << int(step.event);
    EXPECT_TRUE(window_->events().*step.edge) << int(step.event);
    EXPECT_EQ(window_->hasFocus(), step.focus) << int(step.event);
    EXPECT_EQ(window_->isMinimised(), step.minimised) << int(step.event);
  }
  window_->pollEvents();
  EXPECT_FALSE(window_->events().restored);  // edges last one poll only

  // Unlike the edges, a quit request lasts until clearQuitRequest is called, so the main loop
  // cannot miss it between polls.
  EXPECT_FALSE(window_->quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window_->pollEvents();
  EXPECT_TRUE(window_->quitRequested());
  EXPECT_TRUE(window_->events().quit);
  window_->clearQuitRequest();
  EXPECT_FALSE(window_->quitRequested());
}

// The event still reaches the handler, but a close meant for another window must not be taken as a
// request to quit.
TEST_F(WindowTest, EventsForAnotherWindowDoNotChangeTheFlags) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  // An id other than this window's own, so the event counts as foreign.
  e.window.windowID = SDL_GetWindowID(window_->handle()) + 100;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  int handed = 0;
  window_->pollEvents([&](const SDL_Event&) { ++handed; });
  EXPECT_EQ(handed, 1);
  EXPECT_FALSE(window_->quitRequested());
}

// Each toggle must succeed and be visible in the state at once, without a poll in between.
TEST_F(WindowTest, FullscreenTogglesOnAndOff) {
  EXPECT_FALSE(window_->isFullscreen());
  ASSERT_TRUE(window_->toggleFullscreen());
  EXPECT_TRUE(window_->isFullscreen());
  ASSERT_TRUE(window_->toggleFullscreen());
  EXPECT_FALSE(window_->isFullscreen());
}

TEST(WindowCreation, ImpossibleRequestsFailWithAReason) {
  testing::useHeadlessDrivers();
  WindowConfig config = hiddenWindow();
  config.width = 0;
  log::CaptureSink sink;
  std::string error;
  EXPECT_EQ(Window::create(config, &error), nullptr);
  // This is the refused size, width 0 by height 96, and not a hexadecimal number.
  EXPECT_NE(error.find("0x96"), std::string::npos) << error;
}

}  // namespace
}  // namespace qv::render

namespace qv::render {
namespace {

// Feeds the renderer ten kinds of unusable input. Each must be refused by its own checks, with an
// invalid id or false, before anything wrong reaches GL.
TEST(GlResources, UnusableInputIsRefusedWithoutGlErrors) {
  std::string error;
  auto window = Window::create(hiddenWindow(), &error);
  ASSERT_NE(window, nullptr) << error;
  auto renderer = GlRenderer::create(*window, {}, &error);
  ASSERT_NE(renderer, nullptr) << error;
  log::CaptureSink sink;
  MeshData holed = makeBox({1, 1, 1});
  // Points the last triangle at a vertex the box does not have.
  holed.indices.back() = 999;
  EXPECT_FALSE(renderer->createMesh(holed).valid());
  EXPECT_FALSE(renderer->createTexture(Image(), TextureFilter::linear).valid());
  const TextureId texture = renderer->createTexture(Image(2, 2), TextureFilter::linear);
  Image torn(4, 4);
  // The image still claims 4 by 4 pixels but holds three, so copying by its size would read past
  // the end.
  torn.pixels.resize(3);
  EXPECT_FALSE(renderer->updateTexture(texture, torn));
  // Four bytes are right for a 2 by 2 coverage image; the sizes 3 by 2 and 2 by 3 used below would
  // need six.
  const std::vector<std::uint8_t> cover(4, 255);
  EXPECT_FALSE(renderer->createCoverageTexture({3, 2, cover}, TextureFilter::linear).valid());
  EXPECT_FALSE(renderer->updateCoverageTexture(texture, {2, 2, cover}));  // it holds colours
  // The same bytes with a matching size are accepted, so the refusals around it come from the size
  // or the texture's kind.
  const TextureId glyphs = renderer->createCoverageTexture({2, 2, cover}, TextureFilter::linear);
  EXPECT_TRUE(glyphs.valid());
  EXPECT_FALSE(renderer->updateTexture(glyphs, Image(2, 2)));  // it holds coverage
  EXPECT_FALSE(renderer->updateCoverageTexture(glyphs, {2, 3, cover}));
  renderer->destroyTexture(glyphs);
  // A material may name a built-in texture or a custom one, but not both at once.
  Material both;
  both.texture = TextureKind::grass;
  both.customTexture = texture;
  EXPECT_FALSE(renderer->createMaterial(both).valid());
  const MaterialId fine = renderer->createMaterial(Material{});
  // The id is kept after the texture is destroyed, so the update below tests a reference to
  // something that no longer exists.
  renderer->destroyTexture(texture);
  Material stale;
  stale.customTexture = texture;
  EXPECT_FALSE(renderer->updateMaterial(fine, stale));
  EXPECT_FALSE(renderer->buildStaticBatch({}).valid());
  // GL keeps an error flag until it is read, so one check at the end covers the calls before it.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_GE(sink.size(), 6U);
}

}  // namespace
}  // namespace qv::render

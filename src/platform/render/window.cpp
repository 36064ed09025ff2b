/*
 * Opens an SDL window with a GL context and turns SDL's event queue into state the game can read.
 * create goes in order through SDL video, window and context, and the destructor takes them down
 * in reverse, skipping what was never made. Each pollEvents call clears the flags in events_ and
 * then drains the queue, while quitRequested_, hasFocus_ and minimised_ carry over between calls.
 * The size, fullscreen and vsync methods act on the window through SDL.
 */
#include "platform/render/window.h"

#include <epoxy/gl.h>

#include <SDL2/SDL.h>

#include "platform/log/log.h"
#include "platform/render/gl_driver_pin.h"

namespace qv::render {
namespace {

// SDL reads these when the window and context are created, so they must be set before both. The
// reset clears whatever an earlier attempt left behind.
void setContextAttributes(const WindowConfig& config, int samples) {
  SDL_GL_ResetAttributes();
  if (config.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

// Adds SDL's last error to the text, so call it before another SDL call can replace that error.
// Returns null for create to pass on.
std::unique_ptr<Window> fail(std::string* error, const std::string& what) {
  const std::string message = what + ": " + SDL_GetError();
  log::errorf("window: {}", message);
  if (error != nullptr) *error = message;
  return nullptr;
}

}  // namespace

std::unique_ptr<Window> Window::create(const WindowConfig& config, std::string* error) {
  if (config.width <= 0 || config.height <= 0) {
    // Puts the reason where fail looks for it, since no SDL call has failed here.
    SDL_SetError("size %dx%d is not positive", config.width, config.height);
    return fail(error, "cannot open the window");
  }
  // From here an early return runs the destructor, which releases whatever has been made so far.
  std::unique_ptr<Window> window(new Window());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return fail(error, "cannot start SDL video");
  }
  window->videoInitialised_ = true;
  window->gles_ = config.gles;

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  // Multisampling is a nicety: fall back to none rather than to no window at all.
  for (int samples : {config.msaaSamples, 0}) {
    // With msaaSamples 4 this tries 4 and then 0; with 0 the first pass is the last, as samples ==
    // 0 breaks out.
    setContextAttributes(config, samples);
    window->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (window->window_ != nullptr) window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ != nullptr || samples == 0) break;
    log::warningf("window: no context with {}x multisampling ({}), trying without", samples,
                  SDL_GetError());
    // The pixel format is fixed when the window is made, so the retry needs a new window.
    SDL_DestroyWindow(window->window_);
    window->window_ = nullptr;
  }
  if (window->window_ == nullptr) return fail(error, "cannot open the window");
  if (window->context_ == nullptr) {
    return fail(error, config.gles ? "cannot create an OpenGL ES 3.0 context"
                                   : "cannot create an OpenGL 3.3 core context");
  }
  keepGlDriverLoadedUnderSanitizers();
  window->contextAlive_ = std::make_shared<const bool>(true);
  window->setVsync(config.vsync);
  // Focus events are only seen in pollEvents, so the starting value comes from the window flags.
  window->hasFocus_ = (SDL_GetWindowFlags(window->window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
  return window;
}

Window::~Window() {
  // Expires the weak pointers first, so holders see the context as gone before it is deleted.
  contextAlive_.reset();
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::pollEvents(const std::function<void(const SDL_Event&)>& onEvent) {
  events_ = {};
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        // events_.quit lasts until the next call, quitRequested_ until clearQuitRequest.
        events_.quit = quitRequested_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        events_.minimised = minimised_ = true;
        events_.focusLost = true;
        hasFocus_ = false;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        events_.restored = true;
        minimised_ = false;
        break;
      case SDL_WINDOWEVENT:
        // Events for other windows leave the state alone but still reach onEvent.
        if (event.window.windowID == SDL_GetWindowID(window_)) handleWindowEvent(event.window);
        break;
      default:
        break;
    }
    // Runs after the flags are updated, so the callback can read the new state.
    if (onEvent) onEvent(event);
  }
}

void Window::handleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      events_.focusGained = hasFocus_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      events_.focusLost = true;
      hasFocus_ = false;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      events_.minimised = minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // Maximising a window that was not minimised is no restore, so the old state is tested
      // before it is cleared.
      if (minimised_) events_.restored = true;
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      events_.resized = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      events_.quit = quitRequested_ = true;
      break;
    default:
      break;
  }
}

glm::ivec2 Window::windowSize() const {
  glm::ivec2 size(0);
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

std::string Window::deviceName() const {
  // glGetString answers for the current context, so this one is made current first.
  SDL_GL_MakeCurrent(window_, context_);
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));  // NOLINT
  return name != nullptr ? name : "";
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 size(0);
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

bool Window::setSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::errorf("window: size {}x{} is not positive", width, height);
    return false;
  }
  SDL_SetWindowSize(window_, width, height);
  return true;
}

bool Window::toggleFullscreen() {
  return setFullscreen(!isFullscreen());
}

bool Window::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warningf("window: cannot {} fullscreen: {}", fullscreen ? "enter" : "leave",
                  SDL_GetError());
    return false;
  }
  return true;
}

bool Window::isFullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test covers it as well.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Window::setVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
    log::infof("window: swap interval {} not available: {}", on ? 1 : 0, SDL_GetError());
    return false;
  }
  return true;
}

void Window::swapBuffers() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace qv::render

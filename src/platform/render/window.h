#pragma once
// The game window and its GL context. The window does not run the game loop: the game calls
// pollEvents every frame, gets every SDL event handed back, and reads the flags below to
// pause on focus loss, stop drawing while minimised, and quit.

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>
#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>

#include "platform/render/window_config.h"

namespace qv::render {

// What the last pollEvents saw; cleared at the start of each call.
struct WindowEvents {
  bool quit = false;
  bool focusLost = false;
  bool focusGained = false;
  bool minimised = false;
  bool restored = false;
  bool resized = false;
};

class Window {
 public:
  // Opens the window and makes its context current; null (with `error` set and logged) when
  // SDL or the GL context cannot be had.
  static std::unique_ptr<Window> create(const WindowConfig& config, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void pollEvents(const std::function<void(const SDL_Event&)>& onEvent = {});
  [[nodiscard]] const WindowEvents& events() const { return events_; }
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }
  void clearQuitRequest() { quitRequested_ = false; }
  [[nodiscard]] bool hasFocus() const { return hasFocus_; }
  [[nodiscard]] bool isMinimised() const { return minimised_; }

  [[nodiscard]] glm::ivec2 windowSize() const;    // screen units: where the mouse lives
  [[nodiscard]] glm::ivec2 drawableSize() const;  // GL pixels: the viewport
  // What draws in the window's context (GL_RENDERER), before any renderer is made on it.
  [[nodiscard]] std::string deviceName() const;
  bool setSize(int width, int height);

  bool toggleFullscreen();
  bool setFullscreen(bool fullscreen);
  [[nodiscard]] bool isFullscreen() const;
  // False when the driver refuses; vsync off is for benchmarks.
  bool setVsync(bool on);

  void swapBuffers();
  [[nodiscard]] bool isGles() const { return gles_; }
  [[nodiscard]] SDL_Window* handle() const { return window_; }
  // Expires when the GL context is deleted, so GL resources outliving it are not touched.
  [[nodiscard]] std::weak_ptr<const bool> contextLifetime() const { return contextAlive_; }

 private:
  Window() = default;
  void handleWindowEvent(const SDL_WindowEvent& event);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::shared_ptr<const bool> contextAlive_;
  bool gles_ = false;
  bool videoInitialised_ = false;
  bool quitRequested_ = false;
  bool hasFocus_ = false;
  bool minimised_ = false;
  WindowEvents events_;
};

}  // namespace qv::render

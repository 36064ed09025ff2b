#pragma once
// How the game window is opened, and the command-line switches that change it.

#include <span>
#include <string>
#include <string_view>

namespace qv::render {

struct WindowConfig {
  std::string title = "Quorvale";
  int width = 1280;  // window size in screen units (not drawable pixels on high-DPI screens)
  int height = 720;
  bool fullscreen = false;  // desktop fullscreen: the desktop's resolution, no mode switch
  bool resizable = true;
  bool hidden = false;  // tests and benchmarks draw without showing anything
  bool vsync = true;
  bool gles = false;  // OpenGL ES 3.0 as on phones, instead of desktop GL 3.3 core
  int msaaSamples = 0;
};

// Reads "--size WxH", "--fullscreen", "--windowed", "--no-vsync" and "--gles" into `config`,
// leaving other arguments for the rest of the game. Returns false with `error` set on a
// malformed value ("--size 12x", "--size" at the end, sizes outside 64..16384).
bool applyWindowArguments(std::span<const std::string_view> args, WindowConfig& config,
                          std::string& error);

// Parses "WxH"; false for anything else.
bool parseWindowSize(std::string_view text, int& width, int& height);

}  // namespace qv::render

// qv_soundgen: writes every clip of the game: a WAV file, or Ogg Vorbis for a long one.
//   qv_soundgen --out DIR [--only NAME[,NAME...]] [--list]

#include "soundgen/catalog.h"
#include "soundgen/ogg_writer.h"
#include "soundgen/signal.h"
#include "soundgen/wav_writer.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

struct Options {
  std::filesystem::path out;
  std::vector<std::string> only;
  bool list = false;
};

// Empty names between commas are kept, but a trailing comma adds none: "a,,b" gives three names,
// "a," gives one.
std::vector<std::string> splitNames(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    const auto comma = text.find(',');
    names.emplace_back(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  return names;
}

// Prints its own message before returning false, so the caller only has to exit.
bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--list") {
      // Parsing goes on after --list, so a bad argument behind it is still reported.
      options.list = true;
    } else if ((arg == "--out" || arg == "--only") && i + 1 < argc) {
      if (arg == "--out")
        options.out = argv[++i];
      else
        options.only = splitNames(argv[++i]);
    } else {
      // An --out or --only that comes last, with no value after it, ends up here too.
      std::fprintf(stderr, "qv_soundgen: unexpected argument '%s'\n", argv[i]);
      return false;
    }
  }
  if (!options.list && options.out.empty()) {
    std::fprintf(stderr, "usage: qv_soundgen --out DIR [--only NAME[,NAME...]] [--list]\n");
    return false;
  }
  return true;
}

// The pointers refer to the catalog's own entries, not to copies. ok is only ever cleared, so the
// caller must set it to true first. With no names given, the whole catalog is taken; a name given
// twice is rendered twice.
std::vector<const qv::soundgen::ClipRecipe*> selected(const Options& options, bool& ok) {
  std::vector<const qv::soundgen::ClipRecipe*> recipes;
  if (options.only.empty()) {
    for (const auto& recipe : qv::soundgen::clipCatalog()) recipes.push_back(&recipe);
    return recipes;
  }
  for (const std::string& name : options.only) {
    const auto* recipe = qv::soundgen::findRecipe(name);
    if (!recipe) {
      std::fprintf(stderr, "qv_soundgen: no clip named '%s'\n", name.c_str());
      // The loop carries on, so one run reports each unknown name.
      ok = false;
    } else {
      recipes.push_back(recipe);
    }
  }
  return recipes;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) return 2;
  if (options.list) {
    for (const auto& recipe : qv::soundgen::clipCatalog()) {
      // A string_view need not end in a null character, so the length is passed along.
      std::printf("%.*s\n", static_cast<int>(recipe.name.size()), recipe.name.data());
    }
    return 0;
  }
  bool ok = true;
  const auto recipes = selected(options, ok);
  // Exit code 2 means a bad command line, 1 a failure while writing. Leaving here means a mistyped
  // name creates no directory and renders nothing.
  if (!ok) return 2;
  std::error_code ec;
  std::filesystem::create_directories(options.out, ec);
  // create_directories also returns false when the directory already exists, so the error code is
  // what counts.
  if (ec) {
    std::fprintf(stderr, "qv_soundgen: cannot create '%s': %s\n", options.out.c_str(),
                 ec.message().c_str());
    return 1;
  }
  for (const auto* recipe : recipes) {
    const qv::soundgen::Rendered clip = qv::soundgen::renderClip(*recipe);
    // Dividing by the channels turns values into frames: 96000 values in stereo are 48000 frames.
    const double seconds = static_cast<double>(clip.interleaved.size()) /
                           (clip.channels * static_cast<double>(qv::soundgen::kSampleRate));
    // A clip of exactly the limit stays a WAV.
    const bool compressed = seconds > qv::soundgen::kCompressAfterSeconds;
    const auto path = options.out / (std::string(recipe->name) + (compressed ? ".ogg" : ".wav"));
    // A clip that changed format leaves no stale copy of itself behind.
    std::filesystem::remove(
        options.out / (std::string(recipe->name) + (compressed ? ".wav" : ".ogg")), ec);
    const std::string error = compressed
                                  ? qv::soundgen::writeOgg(path, clip.interleaved, clip.channels,
                                                           qv::soundgen::kSampleRate)
                                  : qv::soundgen::writeWav(path, clip.interleaved, clip.channels,
                                                           qv::soundgen::kSampleRate);
    // The writers return an empty string on success. The first failure ends the run, and clips
    // written before it stay on disk.
    if (!error.empty()) {
      std::fprintf(stderr, "qv_soundgen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

// SDL's audio calls these Emscripten library functions from its inline JavaScript, which the
// linker cannot see; this entry pulls them in.
mergeInto(LibraryManager.library, {
  qv_sdl_library_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  qv_sdl_library_deps: function () {},
});

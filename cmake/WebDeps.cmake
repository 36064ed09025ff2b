# The web build's libraries: compiled with Emscripten by scripts/web/deps.sh into QV_WEB_PREFIX
# (static archives and headers), plus header-only libraries linked there from Debian's packages.
# They get the same target names as on the desktop, so the modules' lists do not change.
set(QV_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built for the web (scripts/web/deps.sh)")
if(NOT EXISTS "${QV_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QV_WEB_PREFIX (${QV_WEB_PREFIX}) holds no web libraries: run scripts/web.sh")
endif()
set(web_inc ${QV_WEB_PREFIX}/include)
set(web_lib ${QV_WEB_PREFIX}/lib)

# qv_web_target(NAME [LIBS files...] [INCLUDES dirs...] [DEFINES defs...])
function(qv_web_target name)
  cmake_parse_arguments(A "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(incs ${web_inc} ${A_INCLUDES})
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${incs}" INTERFACE_LINK_LIBRARIES "${A_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${A_DEFINES}")
endfunction()

add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
qv_web_target(nlohmann_json::nlohmann_json)
qv_web_target(fmt::fmt DEFINES FMT_HEADER_ONLY)
qv_web_target(glm::glm)
qv_web_target(PkgConfig::STB INCLUDES ${web_inc}/stb LIBS ${web_lib}/libstb.a)
qv_web_target(SQLite::SQLite3 LIBS ${web_lib}/libsqlite3.a)
qv_web_target(SDL2::SDL2 LIBS ${web_lib}/libSDL2.a INCLUDES ${web_inc}/SDL2)
qv_web_target(SDL2_mixer::SDL2_mixer LIBS ${web_lib}/libSDL2_mixer.a SDL2::SDL2)
qv_web_target(PkgConfig::VORBIS LIBS ${web_lib}/libvorbisenc.a ${web_lib}/libvorbisfile.a
  ${web_lib}/libvorbis.a ${web_lib}/libogg.a)
qv_web_target(PkgConfig::BULLET INCLUDES ${web_inc}/bullet
  LIBS ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
# WebGL 2 is reached through Emscripten's GLES 3 headers; a small epoxy stand-in keeps the
# renderer's includes as they are.
qv_web_target(PkgConfig::EPOXY INCLUDES ${CMAKE_SOURCE_DIR}/cmake/web/include)
# The desktop's font lookup (fontconfig) has a web twin that knows the packed font files.
add_library(Fontconfig::Fontconfig INTERFACE IMPORTED GLOBAL)

# The game catches exceptions (bad data gets a clear error), so every object file of ours is
# compiled with them.
add_compile_options(-fexceptions)
# Its clang warns that coroutines through <experimental/coroutine> (see time/coroutine.h) will
# go in a later version; this one has no other way.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A sequence awaiting another hands over by a tail call (symmetric transfer), which WebAssembly
# has as its tail-call feature (Chrome 112, Firefox 121, Safari 18.2 and later).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

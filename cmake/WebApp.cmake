# How the game links for the browser: WebGL 2 only, a growable heap, Emscripten's file system
# with the packed assets (QV_WEB_STAGE, laid out by scripts/web/game.sh) and the IndexedDB-backed
# folder of the saves, and C++ exceptions (the game catches them).
set(QV_WEB_STAGE "" CACHE PATH "Folder packed as the web build's file system root")

function(qv_web_app target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sDISABLE_EXCEPTION_CATCHING=0
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    --js-library ${CMAKE_SOURCE_DIR}/cmake/web/sdl_library_deps.js
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=qv_sdl_library_deps
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','ccall','UTF8ToString']"
    --preload-file ${QV_WEB_STAGE}@/)
endfunction()

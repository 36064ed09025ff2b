# Sourced: the environment Debian's Emscripten needs. Its cache under /usr/share is read-only,
# so a writable copy lives in the build tree; its JavaScript optimizer needs Debian's acorn.
#   source emenv.sh DEPS
em_cache=$1/emcache
if [ ! -d "$em_cache" ]; then
  mkdir -p "$em_cache"
  cp -r /usr/share/emscripten/cache/. "$em_cache"
fi
export EM_CACHE=$em_cache
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

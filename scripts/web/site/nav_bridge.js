// The game's navigation in the browser: Recast and Detour from the WebAssembly build of the
// npm package @recast-navigation/wasm (lib/). The game's web_nav_mesh.cpp calls qvNav.
'use strict';
window.qvNavReady = Promise.reject(new Error('not wired yet'));

// Builds the walkable ground off the page's main thread, so a frame never waits for Recast:
// the page posts a triangle soup and Recast's settings, the worker answers with the finished
// Detour mesh in Recast's export format (or the reason it could not build), and the page
// imports it. A module worker: lib/ holds the same navigation library the page uses.
import { init, exportNavMesh } from './lib/recast-core.mjs';
import { generateSoloNavMesh } from './lib/recast-generators.mjs';

const ready = init();

self.onmessage = async function (event) {
  const { id, verts, indices, config } = event.data;
  try {
    await ready;
    const result = generateSoloNavMesh(Array.from(verts), Array.from(indices), config);
    if (!result.success) {
      self.postMessage({ id, error: String(result.error) });
      return;
    }
    const data = exportNavMesh(result.navMesh);  // a copy out of the library's heap
    result.navMesh.destroy();
    self.postMessage({ id, data }, [data.buffer]);
  } catch (e) {
    self.postMessage({ id, error: String(e) });
  }
};

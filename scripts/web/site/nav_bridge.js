// The game's navigation in the browser: Recast and Detour from the WebAssembly build of the npm
// packages @recast-navigation/{wasm,core,generators} (copied to lib/ by the build). The game's
// web_nav_mesh.cpp calls window.qvNav with views of its own heap; the settings are turned into
// Recast's voxel units exactly as the desktop build does (recast_build.cpp). A build the game
// starts ahead (startBuild) runs in nav_worker.js; build() runs at once on the main thread.
import { init, NavMeshQuery, importNavMesh } from './lib/recast-core.mjs';
import { generateSoloNavMesh } from './lib/recast-generators.mjs';

const meshes = new Map();
let nextHandle = 1;

// Builds in the worker: id -> { handle } once imported (0 while running, -1 when it failed).
const jobs = new Map();
let nextJob = 1;
let worker = null;
try {
  worker = new Worker(new URL('./nav_worker.js', import.meta.url), { type: 'module' });
  worker.onmessage = function (event) { finishJob(event.data); };
  worker.onerror = function (event) {
    console.warn('navigation worker unavailable (' + (event.message || 'no module workers') +
                 '); walkable ground is built on the main thread');
    worker = null;
    for (const job of jobs.values()) if (job.handle === 0) job.handle = -2;
  };
} catch (e) {
  worker = null;
}

function cellsAtLeast(length, cell, minimum) {
  return Math.max(minimum, Math.ceil(length / cell - 1e-4));
}

// config: cellSize, cellHeight, agentRadius, agentHeight, agentMaxClimb, agentMaxSlopeDegrees,
// minIslandArea, mergeRegionArea, maxEdgeLength, maxEdgeError, search extents x y z, maxSearchNodes
function recastConfig(c) {
  const cs = c[0], ch = c[1], cellArea = cs * cs;
  return {
    cs: cs,
    ch: ch,
    walkableSlopeAngle: c[5],
    walkableHeight: cellsAtLeast(c[3], ch, 3),
    walkableClimb: Math.floor(c[4] / ch + 1e-4),
    walkableRadius: cellsAtLeast(c[2], cs, 0),
    maxEdgeLen: Math.trunc(c[8] / cs),
    maxSimplificationError: c[9] / cs,
    minRegionArea: Math.trunc(Math.min(c[6] / cellArea, 1e8)),
    mergeRegionArea: Math.trunc(Math.min(c[7] / cellArea, 1e8)),
    maxVertsPerPoly: 6,
    detailSampleDist: Math.max(0.9, 6 * cs),
    detailSampleMaxError: ch,
    borderSize: 0,
  };
}

function vec(a, i) {
  return { x: a[i], y: a[i + 1], z: a[i + 2] };
}

function boundsOf(verts) {
  const min = [Infinity, Infinity, Infinity], max = [-Infinity, -Infinity, -Infinity];
  for (let i = 0; i < verts.length; i += 3) {
    for (let k = 0; k < 3; ++k) {
      min[k] = Math.min(min[k], verts[i + k]);
      max[k] = Math.max(max[k], verts[i + k]);
    }
  }
  return min.concat(max);
}

// A built Detour mesh made queryable; returns its handle.
function keep(navMesh, config, bounds) {
  const tile = navMesh.getTile(0);
  const polys = tile && tile.header() ? tile.header().polyCount() : 0;
  const handle = nextHandle++;
  meshes.set(handle, {
    navMesh: navMesh,
    query: new NavMeshQuery(navMesh, { maxNodes: config[13] }),
    extents: { x: config[10], y: config[11], z: config[12] },
    stats: bounds.concat([polys, 0]),
  });
  return handle;
}

function finishJob(message) {
  const job = jobs.get(message.id);
  if (!job) return;  // given up by the game: the exported bytes are simply dropped
  if (message.error) {
    console.error('[error] navmesh build: ' + message.error);
    job.handle = -1;
    return;
  }
  job.handle = keep(importNavMesh(message.data).navMesh, job.config, job.bounds);
}

window.qvNav = {
  // A handle (> 0), or 0 when Recast could not build.
  build(verts, indices, config) {
    const result = generateSoloNavMesh(Array.from(verts), Array.from(indices), recastConfig(config));
    if (!result.success) {
      console.error('[error] navmesh build: ' + result.error);
      return 0;
    }
    return keep(result.navMesh, Array.from(config), boundsOf(verts));
  },
  // Bounds min, max, polygons and islands of a built mesh.
  stats(handle, out) {
    out.set(meshes.get(handle).stats);
  },
  // A job id for a build in the worker, or 0 when there is no worker.
  startBuild(verts, indices, config) {
    if (!worker) return 0;
    const id = nextJob++;
    const copy = Array.from(config);
    jobs.set(id, { handle: 0, config: copy, bounds: boundsOf(verts) });
    worker.postMessage({ id, verts: Float32Array.from(verts), indices: Uint32Array.from(indices),
                         config: recastConfig(copy) });
    return id;
  },
  // 0 while the worker builds, the mesh's handle once it is in, -1 when the build failed and
  // -2 when the worker went away (build again on the main thread). Taking a finished job ends it.
  takeJob(id) {
    const job = jobs.get(id);
    if (!job) return -2;
    if (job.handle !== 0) jobs.delete(id);
    return job.handle;
  },
  peekJob(id) {
    const job = jobs.get(id);
    return job ? job.handle : -2;
  },
  // Gives a job up: a mesh already imported for it is freed, a result still to come dropped.
  dropJob(id) {
    const job = jobs.get(id);
    jobs.delete(id);
    if (job && job.handle > 0) this.free(job.handle);
  },
  free(handle) {
    const mesh = meshes.get(handle);
    if (!mesh) return;
    mesh.query.destroy();
    mesh.navMesh.destroy();
    meshes.delete(handle);
  },
  // 1 with the snapped point in out, 0 when no polygon is within the search box.
  nearest(handle, point, out) {
    const mesh = meshes.get(handle);
    const hit = mesh.query.findClosestPoint(vec(point, 0), { halfExtents: mesh.extents });
    if (!hit.success || !hit.polyRef) return 0;
    out.set([hit.point.x, hit.point.y, hit.point.z]);
    return 1;
  },
  // The number of corners written; HEAP32[reachesIndex] says whether the path gets to the end.
  path(handle, ends, corners, maxCorners, reachesIndex) {
    const mesh = meshes.get(handle);
    const start = vec(ends, 0), end = vec(ends, 3);
    const options = { halfExtents: mesh.extents, maxPathPolys: 2048, maxStraightPathPoints: maxCorners };
    const from = mesh.query.findNearestPoly(start, options);
    const to = mesh.query.findNearestPoly(end, options);
    Module.HEAP32[reachesIndex] = 0;
    if (!from.success || !to.success || !from.nearestRef || !to.nearestRef) return 0;
    const corridor = mesh.query.findPath(from.nearestRef, to.nearestRef, from.nearestPoint, to.nearestPoint, options);
    const polyCount = corridor.success ? corridor.polys.size : 0;
    const reaches = polyCount > 0 && corridor.polys.get(polyCount - 1) === to.nearestRef;
    corridor.polys.destroy();
    if (polyCount <= 0) return 0;
    const route = mesh.query.computePath(from.nearestPoint, to.nearestPoint, options);
    if (!route.success) return 0;
    const count = Math.min(route.path.length, maxCorners);
    for (let i = 0; i < count; ++i) corners.set([route.path[i].x, route.path[i].y, route.path[i].z], i * 3);
    Module.HEAP32[reachesIndex] = reaches ? 1 : 0;
    return count;
  },
};

window.qvNavReady = init();

// The game's navigation in the browser: Recast and Detour from the WebAssembly build of the npm
// packages @recast-navigation/{wasm,core,generators} (copied to lib/ by the build). The game's
// web_nav_mesh.cpp calls window.qvNav with views of its own heap; the settings are turned into
// Recast's voxel units exactly as the desktop build does (recast_build.cpp).
import { init, NavMeshQuery } from '@recast-navigation/core';
import { generateSoloNavMesh } from '@recast-navigation/generators';

const meshes = new Map();
let nextHandle = 1;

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

window.qvNav = {
  // A handle (> 0), or 0 when Recast could not build; stats gets bounds min, max, polygons.
  build(verts, indices, config, stats) {
    const result = generateSoloNavMesh(Array.from(verts), Array.from(indices), recastConfig(config));
    if (!result.success) {
      console.error('[error] navmesh build: ' + result.error);
      return 0;
    }
    const query = new NavMeshQuery(result.navMesh, { maxNodes: config[13] });
    const handle = nextHandle++;
    meshes.set(handle, {
      navMesh: result.navMesh,
      query: query,
      extents: { x: config[10], y: config[11], z: config[12] },
    });
    let min = [Infinity, Infinity, Infinity], max = [-Infinity, -Infinity, -Infinity];
    for (let i = 0; i < verts.length; i += 3) {
      for (let k = 0; k < 3; ++k) {
        min[k] = Math.min(min[k], verts[i + k]);
        max[k] = Math.max(max[k], verts[i + k]);
      }
    }
    const tile = result.navMesh.getTile(0);
    const polys = tile && tile.header() ? tile.header().polyCount() : 0;
    stats.set([min[0], min[1], min[2], max[0], max[1], max[2], polys, 0]);
    return handle;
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

/*
 * Turns world triangles into a tiled Detour mesh. Build derives one Recast configuration from the
 * settings, sorts the triangles into buckets by tile, and lets worker threads run BuildTile on
 * each bucket. The calling thread then adds the finished tiles in index order, so thread timing
 * cannot change the result. Tile data is raw Detour memory: it belongs to the Tile until the mesh
 * accepts it, and must be freed by hand on the other ways out.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace rw {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

void NavGeometry::Add(const std::vector<Vec3>& v, const std::vector<int>& t) {
  // Incoming indices count from zero within their own batch, so they are shifted by the vertices
  // already held. With 4 vertices (12 floats) stored, index 0 becomes 4. It must be taken before
  // the insert below.
  const int base = static_cast<int>(verts.size() / 3);
  for (const Vec3& p : v) verts.insert(verts.end(), {p.x, p.y, p.z});
  for (int i : t) tris.push_back(base + i);
}

namespace {

struct Tile {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
  std::string error;
};

// Recast's intermediate results, freed however the tile build ends.
struct TileWork {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* mesh = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~TileWork() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(mesh);
    rcFreePolyMeshDetail(detail);
  }
};

Tile BuildTile(const NavGeometry& g, const std::vector<int>& tris, rcConfig cfg, const NavBakeSettings& s, int tx,
               int ty) {
  Tile out;
  if (tris.empty()) return out;
  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  // The tile's box is widened by the border on both sides. With 64 cells of 0.25 and a border of 5
  // cells, a tile is 16 wide and the border 1.25, so tile 1 covers 14.75 to 33.25 from the grid's
  // origin.
  cfg.bmin[0] += static_cast<float>(tx) * tileWorld - border;
  cfg.bmin[2] += static_cast<float>(ty) * tileWorld - border;
  cfg.bmax[0] = cfg.bmin[0] + tileWorld + 2 * border;
  cfg.bmax[2] = cfg.bmin[2] + tileWorld + 2 * border;

  rcContext ctx(false);
  TileWork w;
  const int nv = static_cast<int>(g.verts.size() / 3);
  const int nt = static_cast<int>(tris.size() / 3);
  w.solid = rcAllocHeightfield();
  if (!w.solid || !rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    out.error = "out of memory for a heightfield";
    return out;
  }
  // Zero is Recast's unwalkable area; the marking below only changes triangles that are flat
  // enough.
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, tris.data(), areas.data(), nt, *w.solid, cfg.walkableClimb)) {
    out.error = "could not rasterise the triangles";
    return out;
  }
  // The filters change which spans are walkable, so they must run before the compact heightfield
  // is built from the walkable ones.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);

  w.compact = rcAllocCompactHeightfield();
  if (!w.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.compact)) {
    out.error = "could not build the compact heightfield";
    return out;
  }
  // Not needed any more, so its memory goes back before the later stages. The pointer is cleared
  // because TileWork's destructor would otherwise free it a second time.
  rcFreeHeightField(w.solid);
  w.solid = nullptr;
  // Erosion pulls the walkable area back by the agent's radius, so that a path for the agent's
  // centre keeps its body off the walls. Regions must be built from the eroded area.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.compact) || !rcBuildDistanceField(&ctx, *w.compact) ||
      !rcBuildRegions(&ctx, *w.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    out.error = "could not build the regions";
    return out;
  }
  w.contours = rcAllocContourSet();
  if (!w.contours || !rcBuildContours(&ctx, *w.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.contours)) {
    out.error = "could not build the contours";
    return out;
  }
  // Nothing walkable in this tile is no error: it returns with null data and Build skips it.
  if (w.contours->nconts == 0) return out;
  w.mesh = rcAllocPolyMesh();
  if (!w.mesh || !rcBuildPolyMesh(&ctx, *w.contours, cfg.maxVertsPerPoly, *w.mesh)) {
    out.error = "could not build the polygons";
    return out;
  }
  w.detail = rcAllocPolyMeshDetail();
  if (!w.detail ||
      !rcBuildPolyMeshDetail(&ctx, *w.mesh, *w.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *w.detail)) {
    out.error = "could not build the detail mesh";
    return out;
  }
  if (w.mesh->npolys == 0) return out;
  // Flag 1 is what the query filters include; a polygon left at 0 is invisible to them.
  for (int i = 0; i < w.mesh->npolys; ++i) w.mesh->flags[i] = w.mesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams p;
  std::memset(&p, 0, sizeof(p));
  p.verts = w.mesh->verts;
  p.vertCount = w.mesh->nverts;
  p.polys = w.mesh->polys;
  p.polyAreas = w.mesh->areas;
  p.polyFlags = w.mesh->flags;
  p.polyCount = w.mesh->npolys;
  p.nvp = w.mesh->nvp;
  p.detailMeshes = w.detail->meshes;
  p.detailVerts = w.detail->verts;
  p.detailVertsCount = w.detail->nverts;
  p.detailTris = w.detail->tris;
  p.detailTriCount = w.detail->ntris;
  // These three are in world units, unlike their namesakes in cfg, which are counted in cells.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  p.tileX = tx;
  p.tileY = ty;
  p.tileLayer = 0;
  rcVcopy(p.bmin, w.mesh->bmin);
  rcVcopy(p.bmax, w.mesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
    out.error = "could not create the tile data";
    return out;
  }
  out.polygons = w.mesh->npolys;
  return out;
}

// The smallest number of bits that can number v things: 1 gives 0, 5 gives 3, 64 gives 6.
int Log2Ceil(int v) {
  int bits = 0;
  while ((1 << bits) < v) ++bits;
  return bits;
}

}  // namespace

NavMeshBuilder::Result NavMeshBuilder::Build(const NavGeometry& g, const NavBakeSettings& s, int threads) {
  Result result;
  if (g.Empty()) return result;
  // NaN, infinity, zero and negative values all take the fallback, so the divisions by cell size
  // below have a usable divisor.
  auto finite = [](float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; };
  const float cs = finite(s.cellSize, 0.25f), ch = finite(s.cellHeight, 0.1f);

  float bmin[3], bmax[3];
  rcCalcBounds(g.verts.data(), static_cast<int>(g.verts.size() / 3), bmin, bmax);
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(bmin[i]) || !std::isfinite(bmax[i])) {
      result.error = "the geometry has a vertex that is not a finite number";
      return result;
    }
  // A walkable top is rounded up to the next cell boundary, and a flat one sits a whole cell
  // above the surface when it falls on a boundary. The grid is anchored so that boundaries lie
  // a hundredth of a cell above the world's cell heights: floors at those heights (0, 1.5, ...)
  // are walked where they are, not a cell above them.
  bmin[1] = std::floor(bmin[1] / ch) * ch - ch * 0.99f;

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = std::clamp(s.agentMaxSlope, 0.0f, 89.0f);
  // Rounding leans to the cautious side: height and radius go up, climb goes down. With the
  // default settings, height 2 is 20 cells, climb 0.4 is 4 cells and radius 0.5 is 2 cells.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(finite(s.agentHeight, 2) / ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(std::max(0.0f, s.agentMaxClimb) / ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(std::max(0.0f, s.agentRadius) / cs)));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cs * 6;
  cfg.detailSampleMaxError = ch;
  cfg.tileSize = std::clamp(s.tileSize, 16, 1024);
  // Must exceed the erosion distance, so that what lies just over a tile's edge shapes both tiles
  // alike and their edges meet.
  cfg.borderSize = cfg.walkableRadius + 3;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);

  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, cs, &gw, &gh);
  // Rounds up, with at least one tile: 65 cells at 64 per tile need 2.
  auto tilesAlong = [&](int cells) { return std::max(1, (cells + cfg.tileSize - 1) / cfg.tileSize); };
  // Detour's 32-bit references share 22 bits between tiles and polygons.
  while (tilesAlong(gw) * tilesAlong(gh) > (1 << 14)) cfg.tileSize *= 2;
  const int tw = tilesAlong(gw), th = tilesAlong(gh);
  cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;

  // Each triangle goes to the tiles its footprint (with the border) touches.
  const float tileWorld = static_cast<float>(cfg.tileSize) * cs;
  const float border = static_cast<float>(cfg.borderSize) * cs;
  std::vector<std::vector<int>> buckets(static_cast<std::size_t>(tw * th));
  // Indices left over after the last full triple are ignored.
  for (std::size_t t = 0; t + 2 < g.tris.size(); t += 3) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* v = &g.verts[static_cast<std::size_t>(g.tris[t + k]) * 3];
      lo[0] = std::min(lo[0], v[0]);
      hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]);
      hi[1] = std::max(hi[1], v[2]);
    }
    // With tiles 16 wide and a border of 1.25, a triangle from 15 to 15.5 reaches from 13.75 to
    // 16.75 and so lands in tiles 0 and 1.
    int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - bmin[0] - border) / tileWorld)));
    int x1 = std::min(tw - 1, static_cast<int>(std::floor((hi[0] - bmin[0] + border) / tileWorld)));
    int y0 = std::max(0, static_cast<int>(std::floor((lo[1] - bmin[2] - border) / tileWorld)));
    int y1 = std::min(th - 1, static_cast<int>(std::floor((hi[1] - bmin[2] + border) / tileWorld)));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        auto& b = buckets[static_cast<std::size_t>(y * tw + x)];
        b.insert(b.end(), {g.tris[t], g.tris[t + 1], g.tris[t + 2]});
      }
  }

  std::vector<Tile> tiles(buckets.size());
  // hardware_concurrency may return 0 when it cannot tell; the clamp makes that one thread.
  if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  threads = std::min<int>(threads, static_cast<int>(tiles.size()));
  // Hands out tile indices. Each index goes to one worker, which writes only that element of
  // tiles, and the inputs are only read, so no lock is needed.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < tiles.size();)
      tiles[i] = BuildTile(g, buckets[i], cfg, s, static_cast<int>(i) % tw, static_cast<int>(i) / tw);
  };
  if (threads <= 1) {
    work();
  } else {
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(work);
    for (auto& t : pool) t.join();
  }

  dtNavMesh* mesh = dtAllocNavMesh();
  NavMeshPtr owned(mesh);
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  rcVcopy(params.orig, bmin);
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  // Splits the 22 bits: 5 tiles take 3 bits, leaving 19 bits or 524288 polygons a tile. At the cap
  // of 16384 tiles, 8 bits or 256 polygons remain.
  int tileBits = Log2Ceil(tw * th);
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    // No tile has been handed to the mesh yet, so nothing else would free the data.
    for (Tile& t : tiles) dtFree(t.data);
    result.error = "could not set up the navigation mesh";
    return result;
  }
  for (Tile& t : tiles) {
    // Keeps the first error and goes on with the other tiles, so a result can carry both an error
    // and a usable mesh.
    if (!t.error.empty() && result.error.empty()) result.error = t.error;
    if (!t.data) continue;
    if (t.polygons > params.maxPolys ||
        dtStatusFailed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      // DT_TILE_FREE_DATA gives the data to the mesh only when the tile is accepted; a refused one
      // is still owned here.
      dtFree(t.data);
      if (result.error.empty()) result.error = "a tile has more polygons than the mesh can address";
      continue;
    }
    ++result.tiles;
    result.polygons += t.polygons;
  }
  // Without a single tile the result's mesh stays null, and owned frees the empty one.
  if (result.tiles > 0) result.mesh = std::move(owned);
  return result;
}

}  // namespace rw

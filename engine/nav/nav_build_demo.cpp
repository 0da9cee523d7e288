// Builds the navigation mesh of a 1 km x 1 km city of blocks and prints what it cost:
// build time, polygons, tiles, memory, cache write and read times, a path across, and
// the time a physics step takes with a crowd of wandering people.
//   skyline_nav_build_demo [--size M] [--cell M] [--tile CELLS] [--workers N] [--cache FILE]
//                          [--agents N]
//                          [--partition watershed|monotone]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace {

// Blocks of 100 m: 12 m roads (area 2) around raised pavements (area 1, 0.15 m kerbs),
// four buildings per block and a few benches and kiosks (area 0).
sky::NavBuildInput MakeCity(float size, int& boxes) {
  // Only whole blocks are built: a size of 1050 gives 10 blocks, and the ground is then 1000 m
  // wide, centred on the origin.
  sky::NavBuildInput in;
  const float block = 100.0f, road = 12.0f;
  const int blocks = static_cast<int>(size / block);
  const float half = blocks * block * 0.5f;
  // One road quad lies under the whole city and the pavements stand on it. This corner order makes
  // Cross(b - a, c - a) point up, which walkable ground needs.
  in.AddQuad({-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}, sky::kRoadArea);
  // The fixed seed gives the same layout for the same size on every run.
  sky::Random::Seed(7);
  // Counts buildings and street furniture but not pavements: 7 per block, so 700 for 10 x 10
  // blocks.
  boxes = 0;
  for (int bz = 0; bz < blocks; ++bz)
    for (int bx = 0; bx < blocks; ++bx) {
      // Half a road is left on each side of a block. With 10 blocks the first pavement runs from
      // -494 to -406 and the next starts at -394, 12 m on.
      const float x0 = -half + bx * block + road * 0.5f, z0 = -half + bz * block + road * 0.5f;
      const float side = block - road;
      in.AddBox({x0, 0, z0}, {x0 + side, 0.15f, z0 + side}, sky::kWalkableArea);
      for (int q = 0; q < 4; ++q) {
        // q % 2 and q / 2 choose one of four 44 m quarters. A building starts 4 m into its quarter
        // and is at most 36 m wide, so at least 8 m stay free between neighbours.
        const float qx = x0 + (q % 2) * side * 0.5f + 4, qz = z0 + (q / 2) * side * 0.5f + 4;
        const float w = sky::Random::Range(20.0f, side * 0.5f - 8), d = sky::Random::Range(20.0f, side * 0.5f - 8);
        in.AddBox({qx, 0.15f, qz}, {qx + w, sky::Random::Range(12.0f, 80.0f), qz + d});
        ++boxes;
      }
      for (int k = 0; k < 3; ++k) {
        // The offset is at most 85 m and the box 2 m long, so it ends inside the 88 m pavement.
        const float px = x0 + sky::Random::Range(1.0f, side - 3), pz = z0 + sky::Random::Range(1.0f, side - 3);
        in.AddBox({px, 0.15f, pz}, {px + 2, 1.0f, pz + 0.6f});
        ++boxes;
      }
    }
  return in;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

// Runs the stages in order on one city: build, cache, path, crowd. Exit code 2 means an unknown
// option and 1 a failed build; a failed cache write or read is only printed.
int main(int argc, char** argv) {
  float size = 1000;
  int agentCount = 200;
  std::string cache = "/tmp/skyline_nav_demo.navcache";
  sky::NavBuildSettings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--size")) size = std::strtof(argv[i + 1], nullptr);
    else if (!std::strcmp(argv[i], "--cell")) settings.cellSize = std::strtof(argv[i + 1], nullptr);
    else if (!std::strcmp(argv[i], "--tile")) settings.tileSize = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--workers")) settings.workers = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--cache")) cache = argv[i + 1];
    else if (!std::strcmp(argv[i], "--agents")) agentCount = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--partition"))
      settings.partition = !std::strcmp(argv[i + 1], "monotone") ? sky::NavBuildSettings::Partition::Monotone
                                                                 : sky::NavBuildSettings::Partition::Watershed;
    else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  int boxes = 0;
  sky::NavBuildInput input = MakeCity(size, boxes);
  input.settings = settings;
  std::printf("city %.0f m square: %d triangles, %d boxes; cell %.2f m, tile %d cells\n", size,
              input.triangleCount(), boxes, settings.cellSize, settings.tileSize);

  sky::NavMesh mesh;
  if (!mesh.Build(input)) return 1;
  const sky::NavBuildStats& s = mesh.lastBuildStats();
  std::printf("build: %.3f s on %d workers, %d polygons in %d of %d x %d tiles, %.1f MiB\n", s.seconds, s.workers,
              s.polygons, s.tilesWithPolygons, s.tilesX, s.tilesZ, s.meshBytes / (1024.0 * 1024.0));

  // Hashed before the clock starts, so the write time covers Save alone. Load must be given the
  // same key.
  const uint64_t key = input.ContentHash();
  auto t0 = std::chrono::steady_clock::now();
  const bool saved = mesh.Save(cache, key);
  std::printf("cache write: %s in %.3f s\n", saved ? "ok" : "failed", Seconds(t0));
  sky::NavMesh loaded;
  t0 = std::chrono::steady_clock::now();
  const bool ok = loaded.Load(cache, key);
  std::printf("cache read: %s in %.3f s, %d polygons\n", ok ? "ok" : "failed", Seconds(t0), loaded.polygonCount());

  // For 1000 m this is 497, on the outer road strip between the last pavement at 494 and the
  // city's edge at 500.
  const float edge = size * 0.5f - 3;
  t0 = std::chrono::steady_clock::now();
  const sky::NavPath path = mesh.FindPath({-edge, 0, -edge}, {edge, 0, edge});
  std::printf("path corner to corner: %s, %zu corners, %.0f m, %.2f ms\n",
              path.status == sky::NavPathStatus::Complete ? "complete" : "not complete", path.corners.size(),
              path.length(), Seconds(t0) * 1000);

  // People wandering: each walks to a random pavement point within 200 m, then another.
  sky::Time::Reset();
  // Declared before the scene, which is given a plain pointer to it, so it is destroyed after the
  // scene.
  sky::NavSystem nav(agentCount + 8);
  sky::Scene scene;
  scene.AddSystem(&nav);
  // The mesh is moved from here on: use shared, not mesh or the stats reference taken from it.
  auto shared = std::make_shared<sky::NavMesh>(std::move(mesh));
  nav.SetNavMesh(shared);
  // Snaps a random point near around to the pavement, never to a road. If nothing is found the
  // world origin is returned, so callers always get a position.
  auto randomPoint = [&](sky::Vec3 around, float radius) {
    const auto hit = shared->SamplePosition(around + sky::Random::InsideUnitSphere() * radius, radius, sky::kWalkableMask);
    return hit ? hit->position : sky::Vec3::zero();
  };
  std::vector<sky::NavMeshAgent*> people;
  for (int i = 0; i < agentCount; ++i) {
    sky::GameObject& person = scene.CreateObject("person");
    person.transform().setPosition(randomPoint({0, 0, 0}, size * 0.5f));
    people.push_back(&person.AddComponent<sky::NavMeshAgent>());
    people.back()->setSpeed(sky::Random::Range(1.2f, 2.0f));
  }
  // The planning time includes picking the random points as well as setting the destinations.
  t0 = std::chrono::steady_clock::now();
  for (sky::NavMeshAgent* p : people) p->setDestination(randomPoint(p->transform().position(), 200));
  const double planning = Seconds(t0);
  const int steps = 500;
  double stepping = 0;
  for (int s = 0; s < steps; ++s) {
    // New destinations are handed out before the clock starts, so the step time leaves out the
    // work done in these calls.
    for (sky::NavMeshAgent* p : people)
      if (p->remainingDistance() <= p->stoppingDistance())
        p->setDestination(randomPoint(p->transform().position(), 200));
    t0 = std::chrono::steady_clock::now();
    scene.Frame(sky::Time::kPhysicsStep);
    stepping += Seconds(t0);
  }
  std::printf("crowd: %d people placed, first destinations planned in %.2f ms, %.3f ms per physics step\n",
              nav.crowdCount(), planning * 1000, stepping * 1000 / steps);
  return 0;
}

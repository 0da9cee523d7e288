// How much the frame loop costs per component: 10,000 components that each turn their
// object a little every frame, run through the Scene, against the same work done by a
// plain loop over the same transforms. Prints one line per figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace {

constexpr int kObjects = 10000;
constexpr int kFrames = 200;

class Spinner : public sky::Component {
 public:
  void Update() override { transform().Rotate(sky::Vec3{0, 90.0f * sky::Time::deltaTime(), 0}); }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Best of several rounds: the least disturbed measurement of the same work.
template <typename Fn>
double BestFrameSeconds(Fn&& frame) {
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) frame();
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - start) / kFrames);
  }
  return best;
}

}  // namespace

int main() {
  sky::Time::Reset();
  sky::Scene scene;
  std::vector<sky::Transform*> transforms;
  for (int i = 0; i < kObjects; ++i) {
    auto& obj = scene.CreateObject("spinner");
    obj.AddComponent<Spinner>();
    transforms.push_back(&obj.transform());
  }
  scene.Frame(1.0 / 60.0);  // starts run

  double layer = BestFrameSeconds([&] { scene.Frame(1.0 / 60.0); });
  double bare = BestFrameSeconds([&] {
    sky::Time::BeginFrame(1.0 / 60.0);
    for (sky::Transform* t : transforms) t->Rotate(sky::Vec3{0, 90.0f * sky::Time::deltaTime(), 0});
  });

  std::printf("scene_frame_10k_components: %.3f ms (goal 2.000 ms)\n", layer * 1000.0);
  std::printf("scene_frame_overhead_ratio: %.2f x (goal 1.50 x)\n", layer / bare);
  scene.Clear();
  return 0;
}

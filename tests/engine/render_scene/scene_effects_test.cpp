// Particle emitters, lines and trails on scene objects: simulated with their object's
// placement and the frame time, scaled by quality, drawn only while enabled and shown.
#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/render/line_component.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/trail_component.h"
#include "tests/engine/render_scene/render_scene_fixture.h"

namespace sky::test {
namespace {

class SceneEffects : public RenderSceneTest {
 protected:
  SceneEffects() {
    Begin(CreateNullRenderer(320, 240));
    MakeCamera("camera");
  }

  // A steady emitter: 60 particles a second that live long and stay put.
  ParticleEmitter& MakeEmitter(Vec3 position) {
    ParticleSettings s;
    s.emissionRate = 60;
    s.lifetime = 100;
    s.lifetimeRandomness = 0;
    s.velocity = {};
    s.velocityRandomness = 0;
    s.maxParticles = 10000;
    return Make("smoke", position).AddComponent<ParticleEmitter>(s);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
};

TEST_F(SceneEffects, EmittersPlayOnShowAndFollowTheirObject) {
  ParticleEmitter& smoke = MakeEmitter({5, 0, 0});
  EXPECT_TRUE(smoke.isPlaying());
  Frames(60);
  EXPECT_NEAR(static_cast<double>(smoke.particleCount()), 60, 2);
  for (const Particle& p : smoke.system().particles()) EXPECT_FLOAT_EQ(p.position.x, 5);
  ASSERT_EQ(system->lastFrame().particles.size(), 1u);

  smoke.transform().setPosition({-5, 0, 0});
  Frames(2);
  EXPECT_FLOAT_EQ(smoke.system().particles().back().position.x, -5);

  smoke.gameObject().SetActive(false);  // neither simulated nor drawn while hidden
  size_t before = smoke.particleCount();
  Frames(30);
  EXPECT_EQ(smoke.particleCount(), before);
  EXPECT_TRUE(system->lastFrame().particles.empty());
  smoke.gameObject().SetActive(true);  // a pooled effect replays from scratch
  EXPECT_EQ(smoke.particleCount(), 0u);
  EXPECT_TRUE(smoke.isPlaying());
}

TEST_F(SceneEffects, EmissionControlsAndQualityScaling) {
  ParticleEmitter& smoke = MakeEmitter({});
  smoke.SetEmissionRate(120);
  smoke.SetStartColour({1, 0, 0, 1});
  Frames(30);
  EXPECT_NEAR(static_cast<double>(smoke.particleCount()), 60, 2);
  EXPECT_EQ(smoke.system().particles().back().colour, Colour(1, 0, 0, 1));

  smoke.SetEmissionEnabled(false);
  size_t paused = smoke.particleCount();
  Frames(30);
  EXPECT_EQ(smoke.particleCount(), paused);
  smoke.SetEmissionEnabled(true);
  smoke.Stop(true);
  EXPECT_FALSE(smoke.isPlaying());
  EXPECT_EQ(smoke.particleCount(), 0u);
  Frames(10);
  EXPECT_EQ(smoke.particleCount(), 0u);

  renderer->SetQuality(0);  // low quality: a third of the particles
  smoke.Play();
  Frames(60);
  EXPECT_NEAR(static_cast<double>(smoke.particleCount()), 120 * renderer->quality().particleScale, 2);
  smoke.Stop(true);
  smoke.transform().setPosition({0, 9, 0});
  smoke.Emit(100);  // a burst, scaled too, where the object is now
  EXPECT_EQ(smoke.particleCount(), 35u);
  EXPECT_FLOAT_EQ(smoke.system().particles().front().position.y, 9);
}

TEST_F(SceneEffects, LinesDrawTheirEndsInWorldOrObjectSpace) {
  GameObject& gun = Make("gun", {0, 1, 0});
  auto& laser = gun.AddComponent<LineRendererComponent>();
  laser.SetPosition(0, {0, 1, 0});
  laser.SetPosition(1, {0, 1, 50});
  laser.SetWidths(0.02f, 0.04f);
  Frame();
  ASSERT_EQ(system->lastFrame().ribbons.size(), 1u);
  const RibbonStrip& strip = system->lastFrame().ribbons[0];
  ASSERT_EQ(strip.points.size(), 2u);
  EXPECT_EQ(strip.points[1].position, Vec3(0, 1, 50));
  EXPECT_FLOAT_EQ(strip.points[1].width, 0.04f);

  laser.useWorldSpace = false;  // the ends ride with the object
  gun.transform().setPosition({10, 0, 0});
  Frame();
  EXPECT_EQ(system->lastFrame().ribbons[0].points[1].position, Vec3(10, 1, 50));

  laser.setEnabled(false);
  Frame();
  EXPECT_TRUE(system->lastFrame().ribbons.empty());
}

TEST_F(SceneEffects, TrailsFollowTheirObjectAgeOutAndClear) {
  GameObject& bullet = Make("bullet");
  auto& tracer = bullet.AddComponent<TrailRendererComponent>();
  tracer.setTime(0.5f);
  for (int i = 0; i < 10; ++i) {
    bullet.transform().setPosition({0, 0, static_cast<float>(i)});
    Frame();
  }
  EXPECT_EQ(tracer.pointCount(), 10u);
  ASSERT_EQ(system->lastFrame().ribbons.size(), 1u);
  EXPECT_EQ(system->lastFrame().ribbons[0].points.back().position, Vec3(0, 0, 9));

  Frames(60);  // standing still: the old points age out
  EXPECT_LE(tracer.pointCount(), 1u);
  EXPECT_TRUE(system->lastFrame().ribbons.empty());

  bullet.transform().setPosition({0, 0, 20});
  Frame();
  tracer.Clear();  // reused from the pool somewhere else
  EXPECT_EQ(tracer.pointCount(), 0u);
  EXPECT_FLOAT_EQ(tracer.time(), 0.5f);
}

// Poses its child bone at x = the frame number, as a rig swings an arm.
class FramePose : public PoseComponent {
 public:
  void OnAnimate(float) override {
    transform().children().front()->setLocalPosition({static_cast<float>(Time::frameCount()), 0, 0});
  }
};

TEST_F(SceneEffects, TrailsAndEmittersOnAPosedBoneReadThisFramesPose) {
  // The render system is in the scene before the animation system joins (when the pose is
  // first enabled), as in the game; the stages still pose first.
  GameObject& person = Make("person");
  GameObject& hand = Make("hand", {}, &person.transform());
  auto& trail = hand.AddComponent<TrailRendererComponent>();
  trail.trail.minVertexDistance = 0;
  ParticleSettings s;
  s.emissionRate = 600;
  s.lifetime = 100;
  s.lifetimeRandomness = 0;
  s.velocity = {};
  s.velocityRandomness = 0;
  auto& sparks = hand.AddComponent<ParticleEmitter>(s);
  person.AddComponent<FramePose>();

  for (int frame = 1; frame <= 5; ++frame) {
    Frame();
    ASSERT_EQ(hand.transform().position().x, static_cast<float>(frame));
    ASSERT_EQ(drawn().ribbons.size(), frame >= 2 ? 1u : 0u);
    if (frame >= 2) {
      EXPECT_EQ(drawn().ribbons[0].points.back().position, Vec3(frame, 0, 0)) << "frame " << frame;
    }
  }
  ASSERT_FALSE(sparks.system().particles().empty());
  float lowest = 1e9f, highest = -1e9f;
  for (const Particle& p : sparks.system().particles()) {
    lowest = std::min(lowest, p.position.x);
    highest = std::max(highest, p.position.x);
  }
  EXPECT_EQ(lowest, 1.0f);   // none from before the first pose
  EXPECT_EQ(highest, 5.0f);  // the newest from this frame's
}

}  // namespace
}  // namespace sky::test

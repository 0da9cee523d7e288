// Quality levels 0 (low), 1 (medium), 2 (high), and automatic: what each trades for
// speed. A lower level never costs more than a higher one: it renders fewer pixels,
// reaches its simpler far models sooner, lights fewer lamps per draw and makes fewer
// particles.
#pragma once

namespace sky {

// High quality's look with the render scale following the measured frame time
// (resolution_governor.h) to hold the frame budget.
inline constexpr int kAutoQuality = -1;

struct QualitySettings {
  int level = 2;                   // 0..2, or kAutoQuality
  float resolutionScale = 1.0f;    // the scene renders at this fraction of the window, then scales up
  float drawDistanceScale = 1.0f;  // multiplies every camera's far clip and every far-model distance
  int maxLampsPerDraw = 8;         // nearest lamps lighting one draw (at most kMaxLampsPerDraw)
  float particleScale = 1.0f;      // multiplies emission rates and bursts
  bool autoResolution = false;     // resolutionScale is the most; the renderer lowers it to hold the budget
  float minResolutionScale = 1.0f; // the least it goes to
};

inline constexpr int kMaxLampsPerDraw = 8;

// The settings of a level; other levels are logged and clamped to 0..2.
QualitySettings QualityForLevel(int level);

// What a game started without a chosen level runs at on a machine of `cores` usable
// cores: high quality's look (its draw distance, lamps and particles), with the render
// scale lowered where few cores share the software rasteriser's work: 0.5 on one or two,
// 0.75 on three to five, the whole window on six or more. The far models change where
// they do at level 2: taking them sooner would drop small props (benches) still plain to
// see; only the steps set by pixels (MeshLibrary::SetLod's followsPicture: a facade's
// storeys and window depth) come sooner, with the smaller picture. Fixed per machine,
// so the same machine draws the same picture every run.
QualitySettings QualityForCores(int cores);

}  // namespace sky

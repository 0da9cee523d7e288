// Fingers on the screen, as the game reads them: how many, and for each its id, position
// (window units, y up from the bottom left, like the mouse), motion this frame and phase.
// The window source feeds finger events as they come and latches them once per frame:
// a finger that touched and lifted between two frames still shows as began, then ended on
// the next frame. Main thread only.
#pragma once

#include <vector>

#include "engine/math/vec.h"

namespace sky {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // window units, y up
  Vec2 deltaPosition;  // motion since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class Touches {
 public:
  // --- reading ---
  static int count();
  // The touch at `index` (0 is the first finger down); a default touch when out of range.
  static Touch Get(int index);
  // The first touch's position, as (x, y); zero without touches.
  static Vec2 firstPosition();

  // --- feeding (the window source, tests) ---
  static void FingerDown(int fingerId, Vec2 position);
  static void FingerMove(int fingerId, Vec2 position);
  static void FingerUp(int fingerId, Vec2 position);
  // The system took the touches away (a call coming in).
  static void CancelAll();
  // Turns the events since the last call into this frame's touches.
  static void BeginFrame();
  static void Reset();
};

}  // namespace sky

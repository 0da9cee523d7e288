#include "engine/input/touches.h"

#include <algorithm>

namespace sky {

namespace {

struct Finger {
  int id = 0;
  Vec2 position, lastFramePosition;
  TouchPhase phase = TouchPhase::Began;
  bool down = false;       // what the events say now
  bool began = false;      // went down since the last latch
  bool lifted = false;     // went up since the last latch
  bool cancelled = false;
};

struct State {
  std::vector<Finger> fingers;  // in the order they went down
  std::vector<Touch> frame;     // this frame's touches
};

State& S() {
  static State s;
  return s;
}

Finger* Find(int id) {
  for (Finger& f : S().fingers)
    if (f.id == id) return &f;
  return nullptr;
}

}  // namespace

int Touches::count() { return static_cast<int>(S().frame.size()); }

Touch Touches::Get(int index) {
  if (index < 0 || index >= count()) return {};
  return S().frame[static_cast<size_t>(index)];
}

Vec2 Touches::firstPosition() { return count() > 0 ? S().frame.front().position : Vec2{}; }

void Touches::FingerDown(int id, Vec2 position) {
  Finger* f = Find(id);
  if (!f) {
    S().fingers.push_back({});
    f = &S().fingers.back();
    f->id = id;
    f->lastFramePosition = position;
  }
  if (!f->down) {
    // Lifted and down again before the frame saw it: one new touch.
    f->began = true;
    f->lifted = f->cancelled = false;
  }
  f->down = true;
  f->position = position;
}

void Touches::FingerMove(int id, Vec2 position) {
  if (Finger* f = Find(id); f && f->down) f->position = position;
}

void Touches::FingerUp(int id, Vec2 position) {
  if (Finger* f = Find(id); f && f->down) {
    f->down = false;
    f->lifted = true;
    f->position = position;
  }
}

void Touches::CancelAll() {
  for (Finger& f : S().fingers)
    if (f.down) {
      f.down = false;
      f.lifted = f.cancelled = true;
    }
}

void Touches::BeginFrame() {
  State& s = S();
  // Fingers whose end was shown last frame are gone, unless they came back down.
  std::erase_if(s.fingers, [](const Finger& f) {
    return !f.began && (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled);
  });
  s.frame.clear();
  for (Finger& f : s.fingers) {
    if (f.began) {
      // A new touch; when it already lifted (a tap shorter than a frame) the pending lift
      // shows as its end on the next frame.
      f.phase = TouchPhase::Began;
      f.began = false;
      f.lastFramePosition = f.position;
    } else if (f.lifted) {
      f.phase = f.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
      f.lifted = f.cancelled = false;
    } else {
      f.phase = f.position == f.lastFramePosition ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    s.frame.push_back({f.id, f.position, f.position - f.lastFramePosition, f.phase});
    f.lastFramePosition = f.position;
  }
}

void Touches::Reset() { S() = State{}; }

}  // namespace sky

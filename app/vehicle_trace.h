// The vehicles' trace: with --trace FILE, one JSON line per frame of the cars and bikes of the scene,
// so that a run can be checked frame by frame (a car on its wheels, on the ground, out of
// the buildings and the other cars; traffic stopping at red and going at green).
//   frame, time       the frame number and level time (s)
//   cars              every car: id (its object's, stable for the run), status (0 off,
//                     1 empty, 2 AI, 3 player), pos [x, y, z], fwd [x, z] (unit heading),
//                     up (the up axis' y), speed (display), grounded (wheels on the ground)
//                     and, for AI cars, light (held by a light that is not green), jam (in
//                     the honk-wait-reverse manoeuvre) and obstacle (braking for what its
//                     rays met)
//   bikes             every motorbike, as the cars, with lean (the visible body's lean into
//                     a turn, degrees; the body itself keeps upright), in the city road
//                     (its middle is on a carriageway) and, between two waypoints of a
//                     street, lane (m right of the line its route follows)
// Main thread only.
#pragma once

#include <cstdio>
#include <string>

namespace sky {
class Scene;
}

namespace sky::app {

class VehicleTrace {
 public:
  // False (with an error line) when the file cannot be made.
  bool Open(const std::string& path);
  ~VehicleTrace();
  void WriteFrame(const Scene& scene);
  // Writes out what is left; false (with an error line) when any of the trace could not
  // be written (a full disk): the run then fails rather than leave a short trace.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

}  // namespace sky::app

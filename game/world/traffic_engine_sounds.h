// Which cars may be heard: the mixer has few voices, and thirty traffic cars each holding
// an engine loop (and their horns' and crashes' voices) would take them all. A few times a
// second this keeps the engine loops of the nearest few AI-driven or idling cars within
// hearing of the listener playing and gives back the voices of every other car that is
// not sounding anything; the car the player drives always keeps its engine. Sits beside
// the AI population manager. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class TrafficEngineSounds : public Component {
 public:
  int engineVoices = 4;        // cars whose engines sound at once, besides the player's
  float hearing = 60;          // m from the listener within which an engine may sound
  float interval = 0.25f;      // s between two choices

  int sounding = 0;            // traffic engines sounding after the last choice

  void Update() override;
  // Chooses now.
  void Choose();

 private:
  float timer_ = 0;
};

}  // namespace sky::game

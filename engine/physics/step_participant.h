// Something that acts on bodies inside every physics step, after the scene's moves have
// been pushed into the world and just before the world is stepped (the raycast wheels:
// they cast their rays against this step's placements and add forces the step then
// integrates). Participants join one PhysicsSystem; a participant or a system that goes
// away first leaves the other cleanly. A participant must not join or leave while the
// participants are being called. Main thread only.
#pragma once

namespace sky {

class PhysicsSystem;

class PhysicsStepParticipant {
 public:
  PhysicsStepParticipant() = default;
  PhysicsStepParticipant(const PhysicsStepParticipant&) = delete;
  PhysicsStepParticipant& operator=(const PhysicsStepParticipant&) = delete;

  // `step`: seconds of this physics step.
  virtual void BeforeWorldStep(float step) = 0;

  // The system this participant is in, or null.
  PhysicsSystem* stepSystem() const { return stepSystem_; }

 protected:
  ~PhysicsStepParticipant();
  // Leaves any earlier system first.
  void JoinStep(PhysicsSystem& system);
  void LeaveStep();

 private:
  friend class PhysicsSystem;
  PhysicsSystem* stepSystem_ = nullptr;
};

}  // namespace sky

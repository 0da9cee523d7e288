// Small pieces every vehicle builder uses: a named child placed on the vehicle, a model
// drawn on it, and a 3D sound on it.
#pragma once

#include <string>
#include <string_view>

#include "content/models/models.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"

namespace sky::content {

// A child of `parent` named `name`, at `local` (metres, in the parent's frame).
GameObject& VehiclePart(Scene& scene, const std::string& name, Transform& parent, Vec3 local);

// Puts the vehicle's parts that are on the Default layer onto the vehicles' layer, where
// no person meets them (content/city/city_layers.h); volumes on their own layers stay.
void PutOnVehicleLayer(GameObject& vehicle);

// Draws `model` on `o`; a model that failed to build draws nothing.
void DrawModel(GameObject& o, const Model& model);

// A fully 3D sound on `o`: full volume within `minDistance`, silent beyond `maxDistance`
// (metres).
Ref<AudioSource> AttachSound(GameObject& o, std::string_view clip, bool loop, float volume, float minDistance,
                             float maxDistance);

}  // namespace sky::content

// Materials: how a surface is shaded. Plain data the game edits at any time (the
// renderer reads it every frame). Colours are display values (no gamma conversion).
#pragma once

#include <map>
#include <string>

#include "engine/math/colour.h"

namespace sky {

// The name of the float that blends a material's two colours (see ShaderPath::LerpColours).
inline constexpr const char* kLerpValue = "_LerpValue";

enum class ShaderPath {
  Lit,          // sun, ambient, lamps and fog on colour * vertex colour * tint
  Unlit,        // colour * vertex colour * tint, fog only
  LerpColours,  // Lit, with the base colour Lerp(colour, secondColour, floats["_LerpValue"])
};

enum class BlendMode {
  Opaque,
  AlphaBlend,  // drawn after opaque things, far to near, no depth writes
  Additive,    // as AlphaBlend, adding light (glows)
};

// Draw order queues, as the usual engines number them.
inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueTransparent = 3000;

struct Material {
  std::string name;
  ShaderPath shader = ShaderPath::Lit;
  BlendMode blend = BlendMode::Opaque;
  Colour colour = Colour::white();        // base colour; alpha used when blending
  Colour secondColour = Colour::white();  // the other end of LerpColours
  Colour emission = Colour::black();      // added after lighting (rgb; lamps, screens, glows)
  int renderQueue = kQueueGeometry;       // lower draws first; >= kQueueTransparent sorts far to near
  bool doubleSided = false;               // draw back faces too
  bool cullFrontFaces = false;            // draw back faces only (an outline hull); doubleSided wins
  float normalOffset = 0.0f;              // metres each vertex is pushed out along its normal (outline
                                          // hulls; a normal longer than 1 pushes that much further)
  bool receivesFog = true;
  std::map<std::string, float> floats;    // named parameters ("_LerpValue")

  void SetFloat(const std::string& key, float value) { floats[key] = value; }
  // The named float, or `fallback` when it was never set.
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  bool HasFloat(const std::string& key) const { return floats.count(key) != 0; }
  // Named colours: "_Color" (colour), "_Color2" (secondColour), "_EmissionColor" (emission).
  // Other names are logged and ignored.
  void SetColour(const std::string& key, Colour value);
  Colour GetColour(const std::string& key) const;

  // Whether this material draws in the blended (far to near) pass.
  bool transparent() const { return blend != BlendMode::Opaque || renderQueue >= kQueueTransparent; }
  // The base colour the shader uses before lighting (the lerp applied).
  Colour baseColour() const;
};

}  // namespace sky

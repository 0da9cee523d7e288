// The report's "GlobalConstant" (every shared field by name) and "prefs" (the saved
// store, every key with its type and value).
#include <nlohmann/json.hpp>
#include <variant>

#include "app/state_sections.h"
#include "engine/prefs/preference_store.h"
#include "game/base/global_constant.h"

namespace sky::app {

namespace {

using nlohmann::json;

json GlobalConstantFields() {
  json out = json::object();
  game::GlobalConstant::ForEachField([&](std::string_view name, game::GlobalConstant::FieldPointer field) {
    std::visit([&](auto* p) { out[std::string(name)] = *p; }, field);
  });
  return out;
}

// Keys and strings are written as stored; bytes that are not UTF-8 are replaced when the
// report is written (state_dump.cpp), never refused.
json Preferences() {
  json out = json::object();
  for (const PreferenceEntry& e : PreferenceStore::Instance().Entries()) {
    switch (e.type) {
      case PreferenceType::Int: out[e.key] = {{"type", "int"}, {"value", e.intValue}}; break;
      case PreferenceType::Float: out[e.key] = {{"type", "float"}, {"value", e.floatValue}}; break;
      case PreferenceType::String: out[e.key] = {{"type", "string"}, {"value", e.stringValue}}; break;
    }
  }
  return out;
}

}  // namespace

void WriteGameDataState(nlohmann::json& state, const StateSources&) {
  state["GlobalConstant"] = GlobalConstantFields();
  state["prefs"] = Preferences();
}

}  // namespace sky::app

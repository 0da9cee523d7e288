#include "app/prefs_command.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/prefs/preference_store.h"

namespace {

using sky::PreferenceEntry;
using sky::PreferenceStore;
using sky::PreferenceType;

constexpr int kOk = 0;
constexpr int kNotFound = 1;  // also: the store could not be opened, or a change was not kept
constexpr int kUsage = 2;     // also: a value that does not fit its type

const char* const kUsageText =
    "usage: skyline prefs list\n"
    "       skyline prefs get KEY\n"
    "       skyline prefs set KEY [int|float|string] VALUE\n"
    "       skyline prefs delete KEY\n"
    "       (add --data-dir DIR to use another data folder)\n";

// A JSON string literal: quotes, backslashes and control characters escaped; other bytes
// (UTF-8 included) as they are.
std::string JsonQuote(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static const char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xf];
          out += kHex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

// Keys are written bare when that cannot be misread, so `mission int 2` stays plain.
std::string ListKey(const std::string& key) {
  bool plain = !key.empty() && key.front() != '"';
  for (const char c : key) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) plain = false;
  }
  return plain ? key : JsonQuote(key);
}

// Shortest text that reads back as the same float.
std::string FormatFloat(float value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string FormatValue(const PreferenceEntry& entry, bool quoteStrings) {
  switch (entry.type) {
    case PreferenceType::Int: return std::to_string(entry.intValue);
    case PreferenceType::Float: return FormatFloat(entry.floatValue);
    case PreferenceType::String: return quoteStrings ? JsonQuote(entry.stringValue) : entry.stringValue;
  }
  return {};
}

// from_chars refuses a leading '+', which people do type.
std::string_view WithoutPlus(const std::string& text) {
  std::string_view view = text;
  if (view.size() > 1 && view.front() == '+' && view[1] != '-' && view[1] != '+') view.remove_prefix(1);
  return view;
}

std::optional<int32_t> ParseInt(const std::string& text) {
  const std::string_view view = WithoutPlus(text);
  int32_t value = 0;
  const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
  if (view.empty() || result.ec != std::errc() || result.ptr != view.data() + view.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(const std::string& text) {
  const std::string_view view = WithoutPlus(text);
  float value = 0.0f;
  const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
  if (view.empty() || result.ec != std::errc() || result.ptr != view.data() + view.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<PreferenceType> ParseType(const std::string& text) {
  if (text == "int") return PreferenceType::Int;
  if (text == "float") return PreferenceType::Float;
  if (text == "string") return PreferenceType::String;
  return std::nullopt;
}

// A value ready to store, or the reason it was refused.
struct SetRequest {
  PreferenceEntry entry;
  std::string refusal;
};

SetRequest ParseSet(const std::string& key, const std::string& typeName, const std::string& text) {
  SetRequest request;
  request.entry.key = key;
  const std::string what = "cannot set " + JsonQuote(key) + " as " + JsonQuote(typeName) + " to " + JsonQuote(text);
  const std::optional<PreferenceType> type = ParseType(typeName);
  if (!type) {
    request.refusal = what + ": unknown type (use int, float or string)";
    return request;
  }
  request.entry.type = *type;
  switch (*type) {
    case PreferenceType::Int:
      if (const auto value = ParseInt(text)) {
        request.entry.intValue = *value;
      } else {
        request.refusal = what + ": not a whole number from -2147483648 to 2147483647";
      }
      break;
    case PreferenceType::Float:
      if (const auto value = ParseFloat(text)) {
        request.entry.floatValue = *value;
      } else {
        request.refusal = what + ": not a finite number in float range";
      }
      break;
    case PreferenceType::String: request.entry.stringValue = text; break;
  }
  return request;
}

// The type of `set KEY VALUE`: the stored key's own, else the first that reads the whole
// text: a whole number, then a finite float, else a string.
std::string TypeFor(const PreferenceStore& store, const std::string& key, const std::string& text) {
  for (const PreferenceEntry& entry : store.Entries()) {
    if (entry.key == key) return sky::PreferenceTypeName(entry.type);
  }
  if (ParseInt(text)) return "int";
  if (ParseFloat(text)) return "float";
  return "string";
}

bool Store(PreferenceStore& store, const PreferenceEntry& entry) {
  switch (entry.type) {
    case PreferenceType::Int: return store.SetInt(entry.key, entry.intValue);
    case PreferenceType::Float: return store.SetFloat(entry.key, entry.floatValue);
    case PreferenceType::String: return store.SetString(entry.key, entry.stringValue);
  }
  return false;
}

int NotKept(const PreferenceStore& store, const std::string& key, std::ostream& err) {
  err << "skyline prefs: " << JsonQuote(key) << " was not stored: " << store.saveProblem() << "\n";
  return kNotFound;
}

// Opens the store for a command. Reading an absent store must not create one, so `list`
// and `get` on a fresh machine see an empty in-memory store instead. A change needs a
// store that can be written.
bool OpenStore(PreferenceStore& store, const std::string& dataDir, bool writes, std::ostream& err) {
  std::error_code ec;
  if (!writes && !std::filesystem::exists(std::filesystem::path(dataDir) / "prefs.sqlite", ec)) return true;
  if (store.Open(dataDir) || (!writes && store.backedByFile())) return true;
  err << "skyline prefs: cannot " << (writes ? "write" : "read") << " the preference store in " << JsonQuote(dataDir)
      << ": " << store.saveProblem() << "\n";
  return false;
}

int Usage(std::ostream& err) {
  err << kUsageText;
  return kUsage;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                    std::ostream& err) {
  if (args.empty()) return Usage(err);
  const std::string& verb = args[0];
  const size_t count = args.size();

  if ((verb == "help" || verb == "--help" || verb == "-h") && count == 1) {
    out << kUsageText;
    return kOk;
  }

  if (verb == "list" && count == 1) {
    PreferenceStore store;
    if (!OpenStore(store, dataDir, false, err)) return kNotFound;
    for (const PreferenceEntry& entry : store.Entries()) {
      out << ListKey(entry.key) << ' ' << sky::PreferenceTypeName(entry.type) << ' ' << FormatValue(entry, true)
          << '\n';
    }
    return kOk;
  }

  if (verb == "get" && count == 2) {
    PreferenceStore store;
    if (!OpenStore(store, dataDir, false, err)) return kNotFound;
    for (const PreferenceEntry& entry : store.Entries()) {
      if (entry.key != args[1]) continue;
      out << FormatValue(entry, false) << '\n';
      return kOk;
    }
    err << "no such key: " << args[1] << "\n";
    return kNotFound;
  }

  if (verb == "set" && (count == 3 || count == 4)) {
    PreferenceStore store;
    const std::string& text = args[count - 1];
    if (count == 4) {
      // Refuse a malformed value before the store is even opened (or created).
      const SetRequest request = ParseSet(args[1], args[2], text);
      if (!request.refusal.empty()) {
        err << "skyline prefs: " << request.refusal << "\n";
        return kUsage;
      }
    }
    if (!OpenStore(store, dataDir, true, err)) return kNotFound;
    const SetRequest request = ParseSet(args[1], count == 4 ? args[2] : TypeFor(store, args[1], text), text);
    if (!request.refusal.empty()) {
      err << "skyline prefs: " << request.refusal << "\n";
      return kUsage;
    }
    return Store(store, request.entry) ? kOk : NotKept(store, args[1], err);
  }

  if (verb == "delete" && count == 2) {
    PreferenceStore store;
    if (!OpenStore(store, dataDir, true, err)) return kNotFound;
    return store.DeleteKey(args[1]) ? kOk : NotKept(store, args[1], err);
  }

  return Usage(err);
}

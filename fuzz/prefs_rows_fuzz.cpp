// Stored preference rows as the store reads them back: a store file whose table holds rows
// of any key, type code and value (of any SQLite storage class) opens, lists and reads
// without a crash, and every listed key reads back as the type it is listed with.
//
// Input: rows, each a class byte for the type code and one for the value (0 integer,
// 1 real, 2 text, 3 blob, 4 null), then the key, the type code and the value: integers
// and reals 8 bytes, text and blobs a length byte and that many bytes.
#include <sqlite3.h>

#include <cmath>
#include <cstring>

#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs_file.h"
#include "fuzz/fuzz_support.h"

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Run(size_t n) {
    n = std::min(n, size_ - std::min(at_, size_));
    std::string s(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return s;
  }
  template <typename T>
  T Get() {
    T v{};
    std::string raw = Run(sizeof v);
    std::memcpy(&v, raw.data(), raw.size());
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Binds a value of storage class `kind` read from `in` to parameter `index`.
void BindAny(sqlite3_stmt* statement, int index, int kind, Bytes& in) {
  switch (kind % 5) {
    case 0: sqlite3_bind_int64(statement, index, in.Get<int64_t>()); break;
    case 1: sqlite3_bind_double(statement, index, in.Get<double>()); break;
    case 2: {
      const std::string text = in.Run(in.Byte());
      sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
    case 3: {
      const std::string blob = in.Run(in.Byte());
      sqlite3_bind_blob(statement, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
      break;
    }
    default: sqlite3_bind_null(statement, index); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::fuzz::QuietLogs();
  sky::fuzz::ClearScratch();
  const std::string file = (sky::fuzz::ScratchDir() / "prefs.sqlite").string();
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return 0;
  }
  sqlite3_exec(db, sky::prefs_file::kCreateTable, nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
  Bytes in(data, size);
  std::vector<std::string> keys;
  for (int row = 0; row < 64 && !in.empty(); ++row) {
    const int typeKind = in.Byte(), valueKind = in.Byte();
    keys.push_back(in.Run(in.Byte() % 16));
    sqlite3_bind_text(insert, 1, keys.back().data(), static_cast<int>(keys.back().size()), SQLITE_TRANSIENT);
    BindAny(insert, 2, typeKind, in);
    BindAny(insert, 3, valueKind, in);
    sqlite3_step(insert);  // a NULL type is refused by the table; that row is simply not there
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);

  sky::PreferenceStore store;
  store.Open(sky::fuzz::ScratchDir().string());
  for (const sky::PreferenceEntry& entry : store.Entries()) {
    SKY_FUZZ_CHECK(store.HasKey(entry.key));
    switch (entry.type) {
      case sky::PreferenceType::Int: SKY_FUZZ_CHECK(store.GetInt(entry.key, 0) == entry.intValue); break;
      case sky::PreferenceType::Float: {
        const float got = store.GetFloat(entry.key, 0.0f);
        SKY_FUZZ_CHECK(got == entry.floatValue || (std::isnan(got) && std::isnan(entry.floatValue)));
        break;
      }
      case sky::PreferenceType::String: SKY_FUZZ_CHECK(store.GetString(entry.key, "") == entry.stringValue); break;
    }
  }
  for (const std::string& key : keys) {
    store.GetInt(key, 7);
    store.GetFloat(key, 7.0f);
    store.GetString(key, "seven");
  }
  return 0;
}

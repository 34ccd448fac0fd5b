// The data fingerprint: the files the game can open, found with std::filesystem (standard C++,
// the same in the browser's file system), hashed in a fixed order.
#include "app/data_fingerprint.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "app/sha256.h"

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool IsDataKind(const std::string& lowerName) {
  for (const char* kind : {".dat", ".pal", ".map", ".mdt"}) {
    const std::string_view suffix(kind);
    if (lowerName.size() > suffix.size() && lowerName.ends_with(suffix)) return true;
  }
  return false;
}

// The data files of `folder` (the data folder itself for an empty `prefix`), by shown name.
void CollectFiles(const fs::path& folder, const std::string& prefix,
                  std::map<std::string, fs::path>& files) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = Lower(it->path().filename().string());
    std::error_code kindError;
    if (!it->is_regular_file(kindError) || !IsDataKind(name)) continue;
    files.emplace(prefix + name, it->path());
  }
}

void HashFile(Sha256& hash, const std::string& name, const fs::path& path) {
  // A file that cannot be opened reads as empty.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  hash.Update(name);
  hash.Update(std::string_view("\0", 1));
  char size[8];
  for (int i = 0; i < 8; ++i) size[i] = static_cast<char>(uint64_t{bytes.size()} >> (8 * i));
  hash.Update(std::string_view(size, 8));
  hash.Update(bytes);
}

}  // namespace

std::string DataFingerprint(const std::string& dir) {
  std::map<std::string, fs::path> files;
  CollectFiles(dir, "", files);
  // The folders are looked up in any letter case, as the game looks them up.
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = Lower(it->path().filename().string());
    std::error_code kindError;
    if ((name == "maps" || name == "tiles") && it->is_directory(kindError)) {
      CollectFiles(it->path(), name + "/", files);
    }
  }
  Sha256 hash;
  for (const auto& [name, path] : files) HashFile(hash, name, path);
  const std::array<uint8_t, 32> digest = hash.Finish();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < kFingerprintDigits / 2; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

bool IsFingerprint(std::string_view text) {
  return text.size() == kFingerprintDigits && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

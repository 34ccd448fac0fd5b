// A small writer for the flat JSON objects of the snapshots: one member a line, in the order
// they are added.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The JSON form of a string, quotes included. Bytes 0x80 and above are written as \u00XX (the
// byte read as Latin-1), so any console text gives valid JSON.
std::string JsonString(std::string_view text);

class JsonObjectWriter {
 public:
  void Number(std::string_view key, int64_t value);
  // `value` with exactly `decimals` digits after the point.
  void Fixed(std::string_view key, double value, int decimals);
  void Boolean(std::string_view key, bool value);
  void String(std::string_view key, std::string_view value);
  // `json` is already JSON (an array, say).
  void Raw(std::string_view key, std::string_view json);
  // The finished object, with a line end.
  std::string Text() const;

 private:
  void Key(std::string_view key);
  std::string body_;
};

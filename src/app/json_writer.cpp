// JSON text for the snapshot files.
#include "app/json_writer.h"

#include <cstdio>

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20 || byte >= 0x7f) {
          // An escape takes six characters and the terminator.
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// Writes the separator before each member, so the last one has no trailing comma. An empty body_
// marks the first member. The caller must append the value straight after, and repeated keys are
// not merged.
void JsonObjectWriter::Key(std::string_view key) {
  body_ += body_.empty() ? "\n  " : ",\n  ";
  body_ += JsonString(key);
  body_ += ": ";
}

void JsonObjectWriter::Number(std::string_view key, int64_t value) {
  Key(key);
  body_ += std::to_string(value);
}

void JsonObjectWriter::Fixed(std::string_view key, double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  Key(key);
  body_ += text;
}

void JsonObjectWriter::Boolean(std::string_view key, bool value) {
  Key(key);
  body_ += value ? "true" : "false";
}

void JsonObjectWriter::String(std::string_view key, std::string_view value) {
  Key(key);
  body_ += JsonString(value);
}

// The text goes in unchecked, so malformed JSON here spoils the whole object.
void JsonObjectWriter::Raw(std::string_view key, std::string_view json) {
  Key(key);
  body_ += json;
}

// Leaves body_ unchanged, so members can still be added afterwards. Without members it gives an
// opening and a closing brace on two lines.
std::string JsonObjectWriter::Text() const { return "{" + body_ + "\n}\n"; }

// Hands announcements to the installed host as one line of UTF-8, trimmed of the blanks some
// page lines carry.
#include "platform/announce.h"

#include <string>

#include "platform/host.h"

namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The game's bytes as a listener's text: a control byte (a line feed kept in a talk, say) reads
// as a blank, so an announcement stays one line, and a byte from 128 up as its Latin-1 letter.
std::string AsUtf8Line(std::string_view bytes) {
  std::string line;
  line.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      line += ' ';
    } else if (byte < 0x80) {
      line += c;
    } else {
      line += static_cast<char>(0xC0 | (byte >> 6));
      line += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return line;
}

void Send(std::string_view text, AnnounceKind kind) {
  const std::string line = AsUtf8Line(text);
  const std::string_view trimmed = Trimmed(line);
  if (!trimmed.empty()) CurrentHost().Announce(trimmed, kind);
}

}  // namespace

void Announce(std::string_view text) { Send(text, AnnounceKind::kText); }

void AnnounceCursor(std::string_view text) { Send(text, AnnounceKind::kCursorItem); }

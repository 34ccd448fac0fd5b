// Snapshots of a play: the display as a player sees it (PNG) and the game state (JSON).
#include "app/runner/snapshot.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/headless/headless_host.h"
#include "platform/kit/png_file.h"
#include "platform/palette.h"
#include "platform/text_output.h"
#include "platform/timing.h"
#include "platform/utf8_path.h"

namespace {

using Json = nlohmann::ordered_json;  // members stay in the order they are added

template <typename Pixels>
std::vector<uint8_t> ThroughPalette(const Pixels& pixels) {
  const DisplayPalette& palette = CurrentPalette();
  std::vector<uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  for (const uint8_t index : pixels) {
    const Rgb& colour = palette[index];
    rgb.push_back(Widen6To8(colour.r));
    rgb.push_back(Widen6To8(colour.g));
    rgb.push_back(Widen6To8(colour.b));
  }
  return rgb;
}

const char* ModeName(DisplayMode mode) {
  switch (mode) {
    case DisplayMode::Graphics: return "graphics";
    case DisplayMode::Message: return "message";
    default: return "console";
  }
}

Json PaletteJson() {
  Json entries = Json::array();
  for (const Rgb& entry : CurrentPalette()) entries.push_back({entry.r, entry.g, entry.b});
  return entries;
}

// Console text is bytes; each is written as the character of the same number (Latin-1), so any
// text gives valid JSON and a reader gets every byte back. Above 0x7f it shows as \u00XX.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string utf8;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xc0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3f));
    }
  }
  return utf8;
}

int HostBells() {
  const auto* headless = dynamic_cast<const HeadlessHost*>(&CurrentHost());
  return headless ? headless->BellCount() : 0;
}

void AddGameState(Json& json) {
  json["ViewX"] = ViewX;
  json["ViewY"] = ViewY;
  json["Facing"] = Facing;
  json["ScrollOffset"] = ScrollOffset;
  json["WalkFrame"] = WalkFrame;
  json["HeroY"] = HeroY;
  json["MapStyle"] = MapStyle;
  json["FrontTile"] = FrontTile;
  json["KeyHandled"] = KeyHandled;
  json["RedrawMenu"] = RedrawMenu;
  json["CursorX"] = CursorX;
  json["CursorY"] = CursorY;
  json["HitPoints"] = HitPoints;
  json["MaxHitPoints"] = MaxHitPoints;
  json["MagicPoints"] = MagicPoints;
  json["MaxMagicPoints"] = MaxMagicPoints;
  json["Experience"] = Experience;
  json["NextLevelExperience"] = NextLevelExperience;
  json["Level"] = Level;
  json["Agility"] = Agility;
  json["Strength"] = Strength;
  json["Gold"] = Gold;
}

// One member a line, so a snapshot reads (and greps) a value a line; the values, escapes and
// numbers are the library's.
std::string MemberLines(const Json& object) {
  std::string text = "{";
  for (const auto& [key, value] : object.items()) {
    text += text.size() == 1 ? "\n  " : ",\n  ";
    text += Json(key).dump() + ": " + value.dump(-1, ' ', true);
  }
  return text + "\n}\n";
}

std::string SnapshotJson() {
  Json json;
  json["mode"] = ModeName(ActiveMode());
  AddGameState(json);
  json["map"] = Latin1ToUtf8(LoadedMapName);
  // Milliseconds to the microsecond.
  json["time_ms"] = std::round(static_cast<double>(ElapsedNanos()) / 1e3) / 1e3;
  json["frames"] = FramesPassed();
  json["draws"] = DrawViewCount;
  json["bells"] = HostBells();
  json["text_row"] = TextRow();
  json["text_column"] = TextColumn();
  json["console"] = Latin1ToUtf8(ConsoleLog());
  json["palette"] = PaletteJson();
  return MemberLines(json);
}

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  const std::string problem = WritePngFile(path, RgbPicture{width, height, rgb});
  if (!problem.empty()) throw std::runtime_error("cannot write PNG " + path + ": " + problem);
}

}  // namespace

void WriteSnapshot(const std::string& outDir, const std::string& name) {
  const std::filesystem::path base = PathFromUtf8(outDir) / PathFromUtf8(name);
  switch (ActiveMode()) {
    case DisplayMode::Graphics:
      WritePng(Utf8Path(base) + ".png", kFrameWidth, kFrameHeight, ThroughPalette(Screen));
      break;
    case DisplayMode::Message:
      WritePng(Utf8Path(base) + ".png", kMessageWidth, kMessageHeight,
               ThroughPalette(MessageModeScreen));
      break;
    default:
      // The start-up console has no picture; no older picture may pass for this one.
      std::filesystem::remove(PathFromUtf8(Utf8Path(base) + ".png"));
      break;
  }
  WriteTextFile(Utf8Path(base) + ".json", SnapshotJson());
}

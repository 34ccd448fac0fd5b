// Snapshots of a play: the display as a player sees it (PNG) and the game state (JSON).
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/json_writer.h"
#include "app/png_writer.h"
#include "app/replay.h"
#include "game/game_state.h"
#include "platform/headless_host.h"
#include "platform/runtime.h"

namespace {

// Writes a picture and a JSON record of the play from the current global state of the game and the
// platform. WriteSnapshot picks the pixel buffer by the active display mode and has its palette
// indexes turned into RGB bytes; SnapshotJson then gathers the game variables, counters, console
// text and palette. The picture is dealt with first, so an exception there leaves the JSON
// unwritten.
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
    // Matches the default case in WriteSnapshot: a snapshot whose mode reads "console" has no PNG
    // beside it.
    default: return "console";
  }
}

std::string PaletteJson() {
  std::string json = "[";
  const DisplayPalette& palette = CurrentPalette();
  for (size_t i = 0; i < palette.size(); ++i) {
    if (i > 0) json += ", ";
    // Entries go out as stored, without the Widen6To8 step that the picture's colours take.
    json += "[" + std::to_string(palette[i].r) + ", " + std::to_string(palette[i].g) + ", " +
            std::to_string(palette[i].b) + "]";
  }
  return json + "]";
}

int HostBells() {
  const auto* headless = dynamic_cast<const HeadlessHost*>(&CurrentHost());
  // A host of another type makes the cast null, so 0 can also mean that no bells were counted.
  return headless ? headless->BellCount() : 0;
}

void AddGameState(JsonObjectWriter& json) {
  json.Number("ViewX", ViewX);
  json.Number("ViewY", ViewY);
  json.Number("Facing", Facing);
  json.Number("ScrollOffset", ScrollOffset);
  json.Number("WalkFrame", WalkFrame);
  json.Number("HeroY", HeroY);
  json.Number("MapStyle", MapStyle);
  json.Number("FrontTile", FrontTile);
  json.Boolean("KeyHandled", KeyHandled);
  json.Boolean("RedrawMenu", RedrawMenu);
  json.Number("CursorX", CursorX);
  json.Number("CursorY", CursorY);
  json.Number("HitPoints", HitPoints);
  json.Number("MaxHitPoints", MaxHitPoints);
  json.Number("MagicPoints", MagicPoints);
  json.Number("MaxMagicPoints", MaxMagicPoints);
  json.Number("Experience", Experience);
  json.Number("NextLevelExperience", NextLevelExperience);
  json.Number("Level", Level);
  json.Number("Agility", Agility);
  json.Number("Strength", Strength);
  json.Number("Gold", Gold);
}

std::string SnapshotJson() {
  JsonObjectWriter json;
  json.String("mode", ModeName(ActiveMode()));
  AddGameState(json);
  json.String("map", LoadedMapName);
  // 12'345'678 nanoseconds become 12.345678 milliseconds here.
  json.Fixed("time_ms", static_cast<double>(ElapsedNanos()) / 1e6, 3);
  json.Number("frames", FramesPassed());
  json.Number("draws", DrawViewCount);
  json.Number("bells", HostBells());
  json.Number("text_row", TextRow());
  json.Number("text_column", TextColumn());
  json.String("console", ConsoleLog());
  // PaletteJson returns finished array text, so it is added raw, not as a string.
  json.Raw("palette", PaletteJson());
  return json.Text();
}

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing makes a late write error show here, where the destructor would swallow it; a failed
  // open is caught too.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteSnapshot(const std::string& outDir, const std::string& name) {
  // An absolute name would replace outDir. Extensions are appended, so "shot.1" gives
  // "shot.1.png".
  const std::filesystem::path base = std::filesystem::path(outDir) / name;
  switch (ActiveMode()) {
    case DisplayMode::Graphics:
      WritePng(base.string() + ".png", kFrameWidth, kFrameHeight, ThroughPalette(Screen));
      break;
    case DisplayMode::Message:
      WritePng(base.string() + ".png", kMessageWidth, kMessageHeight,
               ThroughPalette(MessageModeScreen));
      break;
    // Removing a picture that does not exist is no error.
    default:
      // The start-up console has no picture; no older picture may pass for this one.
      std::filesystem::remove(base.string() + ".png");
      break;
  }
  WriteTextFile(base.string() + ".json", SnapshotJson());
}

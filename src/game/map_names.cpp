// The four maps' names, and the announcement of the map the hero has just arrived on.
#include "game/map_names.h"

#include <algorithm>
#include <cctype>

#include "game/game_state.h"
#include "platform/announce.h"

namespace {

// A map's file name is cut down to a lower-case stem and looked up in a small table; the stem
// itself serves as the title when no row matches.
struct MapName {
  std::string_view stem;
  std::string_view title;
};
constexpr MapName kMapNames[] = {
    {"gwendor", "Gwendor"},
    {"castle1", "Castle Gwendor"},
    {"castle2", "Castle Gwendor, the upper hall"},
    {"town1", "The town"},
};

// "maps\Castle1.MAP" loses its folder, then everything from the first dot, and becomes "castle1".
std::string LowerStem(std::string_view fileName) {
  const size_t slash = fileName.find_last_of("/\\");
  std::string_view stem = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  stem = stem.substr(0, stem.find('.'));
  std::string lower(stem);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

std::string MapTitle(std::string_view fileName) {
  const std::string stem = LowerStem(fileName);
  for (const MapName& name : kMapNames) {
    if (stem == name.stem) return std::string(name.title);
  }
  return stem;
}

// Relies on LoadMap having set the name first.
void AnnounceArrival() { Announce(MapTitle(LoadedMapName)); }

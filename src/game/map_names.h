// The names the player hears on arriving on a map. The map files carry no names of their own, so
// the four maps are named here; a map of another name is called by its file's stem.
#pragma once

#include <string>
#include <string_view>

// The name of the map file `fileName` as the game names it ("maps\castle1.map"), matched
// without regard to case; "castle9" for an unknown "maps\castle9.map".
std::string MapTitle(std::string_view fileName);
// Announces the name of the map loaded last.
void AnnounceArrival();

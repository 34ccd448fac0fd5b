// The rules the game relies on that no single map source shows: where the hero starts and
// arrives, and that what a player meets on a map can be seen.
#pragma once

#include <string>

// Refuses, naming the map source (or data file) and the cell: a start view the game uses that
// puts the hero on a cell that cannot be entered, a warp arrival on such a cell, and a
// character (talking code) or warp code that shows no picture in its map's style or whose
// picture is neither a source in ASSETS nor a file in DATA.
void CheckMapRules(const std::string& assetsDir, const std::string& dataDir);

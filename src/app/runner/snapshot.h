// Snapshots of a play: the display as a player sees it (PNG) and the game state (JSON).
#pragma once

#include <string>

// Writes outDir/NAME.png (unless the console mode is active) and outDir/NAME.json.
void WriteSnapshot(const std::string& outDir, const std::string& name);

// The runner's play with its --gif clip: a first run finds the palette the clip's colour table
// should be, the second writes the clip as the play goes.
#pragma once

#include <string>
#include <vector>

#include "app/runner/replay.h"

struct ClipOptions {
  std::string file;      // --gif: empty for no clip
  int scale = 1;         // --gif-scale
  std::string from, to;  // --gif-from, --gif-to: snapshot names, empty for the start and end
};

// Plays `batches` as RunReplay does, writing the clip `clip` asks for; throws
// std::runtime_error when the clip cannot be written or names a snapshot the play lacks.
ReplayResult RunReplayWithClip(const std::vector<ScriptBatch>& batches, const std::string& dataDir,
                               const std::string& outDir,
                               HeadlessHost::AnnouncementListener listener,
                               const ClipOptions& clip);

// The clip's run: the moments of the play the clip follows, from the start or the snapshot
// `from` to the end or the snapshot `to`.
#include "app/runner/clip_run.h"

#include <optional>
#include <stdexcept>

#include "app/runner/gif_clip.h"

namespace {

// Records a clip while a script is replayed. When a clip file is named, the script runs twice: the
// first pass surveys the palette of what is shown, and the second feeds the clip through callbacks
// that start and finish it at the chosen snapshots. The returned watch holds `clip` and `options`
// by reference, so both must outlive the run.
ReplayWatch ClipWatch(GifClip& clip, const ClipOptions& options) {
  if (options.from.empty()) clip.Start(0);
  ReplayWatch watch;
  watch.shown = [&clip](int64_t nanos) { clip.Show(nanos); };
  watch.snap = [&clip, &options](const std::string& name, int64_t nanos) {
    if (name == options.from) clip.Start(nanos);
    if (name == options.to) clip.Finish(nanos);
  };
  watch.ended = [&clip](int64_t nanos) { clip.Finish(nanos); };
  return watch;
}

bool HasSnapshot(const std::vector<ScriptBatch>& batches, const std::string& name) {
  for (const ScriptBatch& batch : batches) {
    for (const std::string& token : batch) {
      if (SnapName(token) == name) return true;
    }
  }
  return false;
}

}  // namespace

ReplayResult RunReplayWithClip(const std::vector<ScriptBatch>& batches, const std::string& dataDir,
                               const std::string& outDir,
                               HeadlessHost::AnnouncementListener listener,
                               const ClipOptions& options) {
  if (options.file.empty()) return RunReplay(batches, dataDir, outDir, std::move(listener));
  // Both names are looked up before any run, so a missing one costs no replay.
  for (const std::string& name : {options.from, options.to}) {
    if (!name.empty() && !HasSnapshot(batches, name)) {
      throw std::runtime_error("the clip's snapshot " + name + " is not in the script");
    }
  }
  GifClip clip(options.file, options.scale);
  if (!clip.Problem().empty()) throw std::runtime_error(clip.Problem());
  // The play runs the same way every time.
  PaletteSurvey survey;
  ReplayWatch surveyWatch;
  surveyWatch.shown = [&survey](int64_t nanos) { survey.Show(nanos); };
  // This pass gets no listener, so the caller hears the announcements once, from the second pass.
  // Its result is dropped for the same reason.
  RunReplay(batches, dataDir, outDir, nullptr, surveyWatch);
  clip.SetScreenPalette(survey.Longest());
  const ReplayResult result =
      RunReplay(batches, dataDir, outDir, std::move(listener), ClipWatch(clip, options));
  // The callbacks ignore what Finish returns, so a problem with the clip is picked up here, once
  // the run is over.
  if (const std::string& problem = clip.Finish(0); !problem.empty()) {
    throw std::runtime_error(problem);
  }
  return result;
}

// Producing the data files in a scratch directory and bringing data/ up to date from it.
#include "data/data_build.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "data/data_readback.h"
#include "data/map_rules.h"
#include "kit/folder_lock.h"
#include "kit/output_file.h"
#include "kit/source_text.h"
#include "kit/tool_error.h"
#include "kit/tool_system.h"
#include "platform/regular_file.h"
#include "platform/utf8_path.h"
#include "sources/dialogue_source.h"
#include "sources/glyph_source.h"
#include "sources/map_source.h"
#include "sources/picture_source.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> SourcesIn(const fs::path& directory) {
  std::vector<fs::path> found;
  if (!fs::is_directory(directory)) {
    return found;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt") {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

void PlanPictures(std::vector<DataFile>& plan, const fs::path& assets) {
  std::vector<fs::path> sources = SourcesIn(assets / "tiles");
  if (sources.empty()) {
    return;
  }
  fs::path palettePath = assets / "palette.txt";
  if (!fs::exists(palettePath)) {
    ToolFail(Utf8Path(assets / "tiles") + ": the pictures need " + Utf8Path(palettePath));
  }
  PaletteSource palette = ReadPaletteSource(Utf8Path(palettePath));
  for (const fs::path& source : sources) {
    std::string name = Utf8Path(source.stem()) + ".mdt";
    PictureSource picture = ReadPictureSource(Utf8Path(source), name, palette);
    std::vector<uint8_t> bytes = ImageBytes(picture);
    plan.push_back({"tiles/" + name, Utf8Path(source),
                    [bytes](const std::string& path) { WriteDumpVerified(path, bytes); }});
  }
}

void PlanMaps(std::vector<DataFile>& plan, const fs::path& assets) {
  for (const fs::path& source : SourcesIn(assets / "maps")) {
    std::string stem = Utf8Path(source.stem());
    if (std::find(GameMapNames().begin(), GameMapNames().end(), stem) == GameMapNames().end()) {
      SourceError(Utf8Path(source), 0, "the game loads only gwendor, castle1, castle2 and town1");
    }
    MapSource map = ReadMapSource(Utf8Path(source));
    plan.push_back({"maps/" + stem + ".map", Utf8Path(source), [map](const std::string& path) {
                      WriteNewFile(PathFromUtf8(path), MapFileText(map), path);
                      VerifyMapFile(path, map);
                    }});
  }
}

void PlanTexts(std::vector<DataFile>& plan, const fs::path& assets) {
  fs::path font = assets / "fonts" / "game6x8.txt";
  if (fs::exists(font)) {
    std::string text = FontDataText(Utf8Path(font));
    plan.push_back({"fontdata.dat", Utf8Path(font), [text](const std::string& path) {
                      WriteNewFile(PathFromUtf8(path), text, path);
                      VerifyFontFile(path, text);
                    }});
  }
  fs::path dialogue = assets / "dialogue.txt";
  if (fs::exists(dialogue)) {
    std::vector<std::string> talks = ReadDialogueSource(Utf8Path(dialogue));
    plan.push_back({"diag.dat", Utf8Path(dialogue), [talks](const std::string& path) {
                      WriteNewFile(PathFromUtf8(path), DialogueFileText(talks), path);
                      VerifyDialogueFile(path, talks);
                    }});
  }
}

// Where a build stages every data file before any is renamed into place: a folder of the data
// directory itself, so that the renames stay on one file system, under a fixed name, so that a
// run that was killed leaves it where the next one finds and removes it.
constexpr const char* kStagingFolder = ".glimmerbrand-staging";
// Where `check` stages: it never writes into the data directory, so it stages in $TMPDIR under
// a name carrying its process id, and removes those of processes that no longer run.
constexpr std::string_view kCheckScratchPrefix = "glimmerbrand-assets-check-";

void RemoveDeadChecksScratch(const fs::path& temp) {
  std::error_code error;
  for (fs::directory_iterator it(temp, error), end; !error && it != end; it.increment(error)) {
    const std::string name = Utf8Path(it->path().filename());
    if (!name.starts_with(kCheckScratchPrefix)) continue;
    const long pid = std::atol(name.c_str() + kCheckScratchPrefix.size());
    if (pid > 0 && ProcessGone(pid)) {
      std::error_code ignored;
      fs::remove_all(it->path(), ignored);
    }
  }
}

// A staging folder that removes itself, and while it lives has messages name the data directory
// instead of it.
struct StagingFolder {
  fs::path path;
  std::optional<ShownAs> shown;
  StagingFolder(const fs::path& at, const std::string& shownAs) : path(at) {
    std::error_code error;
    fs::remove_all(path, error);  // a killed run's
    if (std::string reason; !MakeFolder(path, reason)) {
      ToolFail("cannot make the staging folder " + Utf8Path(path) + ": " + reason);
    }
    shown.emplace(Utf8Path(path), shownAs);
  }
  ~StagingFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
};

fs::path CheckScratchPath() {
  const fs::path temp = fs::temp_directory_path();
  RemoveDeadChecksScratch(temp);
  return temp / PathFromUtf8(std::string(kCheckScratchPrefix) + std::to_string(OwnProcessId()));
}

// The most of a present data file a build compares: more than any data file it makes (a map of
// the largest size is under 200 KB), so a file past it can only be damaged.
constexpr size_t kLargestDataFile = 4u << 20;

// What stands where a data file belongs before a build.
enum class Present {
  kMissing,  // nothing: the file is added
  kBytes,    // a regular file of at most kLargestDataFile bytes, read whole
  kDamaged,  // unreadable, larger, or a link to no regular file: replaced like a changed file
};

// Reads what stands at `path`, the place of a data file. A directory, a FIFO or a socket is
// refused naming it: the build never removes what a user may have put there on purpose, and a
// rename cannot replace a directory. A link is never followed by the rename, which replaces the
// link itself, so a link to /dev/zero or to a directory is only damage.
Present ReadPresentDataFile(const fs::path& path, std::string& bytes) {
  std::error_code error;
  const fs::file_type type = fs::symlink_status(path, error).type();
  if (type == fs::file_type::not_found) return Present::kMissing;
  if (error) return Present::kDamaged;  // whatever stands there cannot be looked at: it is replaced
  const char* kind = type == fs::file_type::directory ? "a directory"
                     : type == fs::file_type::fifo    ? "a FIFO"
                     : type == fs::file_type::socket  ? "a socket"
                                                      : nullptr;
  if (kind) {
    ToolFail(Utf8Path(path) + ": " + kind +
             " stands where this data file belongs; remove it, then build again");
  }
  FileRead read = ReadRegularFile(Utf8Path(path), kLargestDataFile);
  if (read.status != FileReadStatus::Read || read.longer) return Present::kDamaged;
  bytes = std::move(read.bytes);
  return Present::kBytes;
}

// The folders of the data directory a build writes into.
std::vector<fs::path> DataFolders(const fs::path& dataDir) {
  return {dataDir, dataDir / "tiles", dataDir / "maps"};
}

}  // namespace

std::vector<DataFile> PlanDataFiles(const std::string& assetsDir) {
  const fs::path assets = PathFromUtf8(assetsDir);
  if (!fs::is_directory(assets)) {
    ToolFail(assetsDir + ": no such directory");
  }
  std::vector<DataFile> plan;
  fs::path palette = assets / "palette.txt";
  if (fs::exists(palette)) {
    std::vector<uint8_t> bytes = PaletteBytes(ReadPaletteSource(Utf8Path(palette)));
    plan.push_back({"nmedia.pal", Utf8Path(palette),
                    [bytes](const std::string& path) { WriteDumpVerified(path, bytes); }});
  }
  PlanPictures(plan, assets);
  PlanMaps(plan, assets);
  PlanTexts(plan, assets);
  return plan;
}

void LockAndTidyDataDirectory(const fs::path& dataDir, std::optional<FolderLock>& lock) {
  std::error_code error;
  fs::create_directories(dataDir, error);
  if (error) {
    ToolFail(Utf8Path(dataDir) + ": cannot make the data directory: " + error.message());
  }
  lock.emplace(dataDir, LockMode::kAlone);
  for (const fs::path& folder : DataFolders(dataDir)) {
    RemoveStagedLeftovers(folder);  // an import that was killed left them
  }
}

namespace {

// Renames each staged file of `names` over its old one, then syncs the folders: whatever moment
// a kill comes, every data file is whole, the old one or the new.
void RenameIntoPlace(const fs::path& staging, const fs::path& data,
                     const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    fs::create_directories((data / PathFromUtf8(name)).parent_path());
    if (std::string reason;
        !RenameOver(staging / PathFromUtf8(name), data / PathFromUtf8(name), reason)) {
      ToolFail(Utf8Path(data / PathFromUtf8(name)) +
               ": cannot move the new file into place: " + reason);
    }
  }
  if (!names.empty()) {
    for (const fs::path& folder : DataFolders(data)) {
      if (fs::is_directory(folder)) SyncPath(folder);
    }
  }
}

}  // namespace

BuildResult BuildData(const std::string& assetsDir, const std::string& dataDir, bool write) {
  std::vector<DataFile> plan = PlanDataFiles(assetsDir);
  CheckMapRules(assetsDir, dataDir);
  const fs::path data = PathFromUtf8(dataDir);
  std::optional<FolderLock> lock;
  if (write) {
    LockAndTidyDataDirectory(data, lock);
  }
  StagingFolder staging(write ? data / kStagingFolder : CheckScratchPath(), dataDir);
  BuildResult result;
  std::vector<std::string> moving;
  // Every file is made, read back the way the game reads it and synced before any data file
  // changes: a failure or a full disk on the way leaves data/ as it was.
  for (const DataFile& file : plan) {
    fs::path staged = staging.path / PathFromUtf8(file.name);
    fs::create_directories(staged.parent_path());
    file.writeAndVerify(Utf8Path(staged));
    std::string made, present;
    ReadFileBytes(Utf8Path(staged), made);
    // A damaged file counts as changed, so that a build repairs what it made.
    const Present there = ReadPresentDataFile(data / PathFromUtf8(file.name), present);
    if (there == Present::kBytes && present == made) {
      continue;
    }
    (there == Present::kMissing ? result.added : result.changed).push_back(file.name);
    if (write) {
      SyncPath(staged);
      moving.push_back(file.name);
    }
  }
  RenameIntoPlace(staging.path, data, moving);
  return result;
}

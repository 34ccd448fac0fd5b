// Producing the data files in a scratch directory and bringing data/ up to date from it.
#include "data_build.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "data_readback.h"
#include "dialogue_source.h"
#include "glyph_source.h"
#include "map_rules.h"
#include "map_source.h"
#include "picture_source.h"
#include "source_text.h"
#include "tool_error.h"

namespace fs = std::filesystem;

namespace {

// The .txt files directly in the directory, without its subfolders. A missing directory gives an
// empty list, so a kind of source may be absent altogether.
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
  // directory_iterator promises no order; sorting keeps the plan, and which faulty source is
  // reported first, the same on every machine.
  std::sort(found.begin(), found.end());
  return found;
}

// The palette source is required only once there is a picture source, because the pictures are
// read against it.
void PlanPictures(std::vector<DataFile>& plan, const fs::path& assets) {
  std::vector<fs::path> sources = SourcesIn(assets / "tiles");
  if (sources.empty()) {
    return;
  }
  fs::path palettePath = assets / "palette.txt";
  if (!fs::exists(palettePath)) {
    ToolFail((assets / "tiles").string() + ": the pictures need " + palettePath.string());
  }
  PaletteSource palette = ReadPaletteSource(palettePath.string());
  for (const fs::path& source : sources) {
    std::string name = source.stem().string() + ".mdt";
    PictureSource picture = ReadPictureSource(source.string(), name, palette);
    std::vector<uint8_t> bytes = ImageBytes(picture);
    // The lambda runs long after this loop has ended, so it holds its own copy of the bytes; a
    // reference would dangle. The other plan entries capture by value for the same reason.
    plan.push_back({"tiles/" + name, source.string(),
                    [bytes](const std::string& path) { WriteDumpVerified(path, bytes); }});
  }
}

void PlanMaps(std::vector<DataFile>& plan, const fs::path& assets) {
  for (const fs::path& source : SourcesIn(assets / "maps")) {
    std::string stem = source.stem().string();
    // Checked before the source is read, so a stray file is refused for its name whatever it
    // contains.
    if (std::find(GameMapNames().begin(), GameMapNames().end(), stem) == GameMapNames().end()) {
      SourceError(source.string(), 0, "the game loads only gwendor, castle1, castle2 and town1");
    }
    MapSource map = ReadMapSource(source.string());
    plan.push_back({"maps/" + stem + ".map", source.string(), [map](const std::string& path) {
                      WriteFileBytes(path, MapFileText(map));
                      VerifyMapFile(path, map);
                    }});
  }
}

// The font and the dialogue are each optional and planned separately. Their sources are read here,
// not in the lambdas, so a mistake in one surfaces before any file is written.
void PlanTexts(std::vector<DataFile>& plan, const fs::path& assets) {
  fs::path font = assets / "fonts" / "game6x8.txt";
  if (fs::exists(font)) {
    std::string text = FontDataText(font.string());
    plan.push_back({"fontdata.dat", font.string(), [text](const std::string& path) {
                      WriteFileBytes(path, text);
                      VerifyFontFile(path, text);
                    }});
  }
  fs::path dialogue = assets / "dialogue.txt";
  if (fs::exists(dialogue)) {
    std::vector<std::string> talks = ReadDialogueSource(dialogue.string());
    plan.push_back({"diag.dat", dialogue.string(), [talks](const std::string& path) {
                      WriteFileBytes(path, DialogueFileText(talks));
                      VerifyDialogueFile(path, talks);
                    }});
  }
}

// A scratch directory that removes itself.
struct ScratchDirectory {
  fs::path path;
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "glimmerbrand-assets-XXXXXX").string();
    // mkdtemp replaces the six X's in the string itself, which is why pattern is a writable string
    // and holds the real directory name afterwards.
    if (!mkdtemp(pattern.data())) {
      ToolFail("cannot make a scratch directory in " + pattern);
    }
    path = pattern;
  }
  ~ScratchDirectory() {
    // The overload with an error_code reports failure instead of throwing, which a destructor must
    // not do; a directory that cannot be removed is left behind.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

}  // namespace

// Reads and converts the sources but writes nothing: each entry carries a function that writes its
// file to whatever path it is given. Sources that are absent add no entry, so the plan can be
// empty.
std::vector<DataFile> PlanDataFiles(const std::string& assetsDir) {
  fs::path assets(assetsDir);
  if (!fs::is_directory(assets)) {
    ToolFail(assetsDir + ": no such directory");
  }
  std::vector<DataFile> plan;
  fs::path palette = assets / "palette.txt";
  if (fs::exists(palette)) {
    std::vector<uint8_t> bytes = PaletteBytes(ReadPaletteSource(palette.string()));
    plan.push_back({"nmedia.pal", palette.string(),
                    [bytes](const std::string& path) { WriteDumpVerified(path, bytes); }});
  }
  PlanPictures(plan, assets);
  PlanMaps(plan, assets);
  PlanTexts(plan, assets);
  return plan;
}

// With write false the files are still made, verified and compared, but data/ is left alone and
// the result only tells what would change. A data file with no source is not in the plan and is
// neither reported nor touched.
BuildResult BuildData(const std::string& assetsDir, const std::string& dataDir, bool write) {
  std::vector<DataFile> plan = PlanDataFiles(assetsDir);
  // Must come before the loop, so that a map breaking the rules stops the build while data/ is
  // still as it was.
  CheckMapRules(assetsDir, dataDir);
  ScratchDirectory scratch;
  BuildResult result;
  for (const DataFile& file : plan) {
    fs::path staged = scratch.path / file.name;
    // Names such as tiles/grass1.mdt include a folder that the fresh scratch directory does not
    // have yet.
    fs::create_directories(staged.parent_path());
    // Verification happens on the scratch copy, so a file that fails it never replaces the one in
    // data/.
    file.writeAndVerify(staged.string());
    std::string made, present;
    ReadFileBytes(staged.string(), made);
    fs::path target = fs::path(dataDir) / file.name;
    bool exists = ReadFileBytes(target.string(), present);
    // An identical file is skipped and not rewritten, which keeps its modification time. Testing
    // exists as well matters for an empty result: a missing target also leaves present empty, yet
    // must count as added.
    if (exists && present == made) {
      continue;
    }
    (exists ? result.changed : result.added).push_back(file.name);
    if (write) {
      WriteFileBytes(target.string(), made);
    }
  }
  return result;
}

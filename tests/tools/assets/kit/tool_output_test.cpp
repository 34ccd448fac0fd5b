// The asset tool against interruption, full disks and hostile inputs: a build or an export that
// fails leaves every file it would have replaced whole and no scratch behind, outputs that are no
// regular files are refused, and inputs are read only within their bounds.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "support/child_process.h"
#include "support/test_support.h"
#include "tools/assets/tool_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = GLIMMER_SOURCE_DIR;
const std::string kPngSeeds = kSource + "/tests/fuzz/corpus/fuzz_import_png";

// Every file below `dir` with its bytes, by relative path.
std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), dir).string()] = ReadWholeFile(entry.path().string());
    }
  }
  return files;
}

// A disk that fills up after `bytes` bytes a file: the file size limit (prlimit) makes each write
// past it fail (EFBIG) the way a full disk fails it (ENOSPC), with SIGXFSZ ignored (inherited by
// the tool) so the tool sees the error instead of being killed.
class FullDisk {
 public:
  explicit FullDisk(size_t bytes) : bytes_(bytes), old_(signal(SIGXFSZ, SIG_IGN)) {}
  ~FullDisk() { signal(SIGXFSZ, old_); }
  static bool Available() { return fs::exists(kPrlimit); }
  ToolRun Run(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all = {"--fsize=" + std::to_string(bytes_), GLIMMER_ASSETS_TOOL};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const ChildRun run = RunChild(kPrlimit, all);
    return {run.status, run.out + run.err};
  }

 private:
  static constexpr const char* kPrlimit = "/usr/bin/prlimit";
  size_t bytes_;
  void (*old_)(int);
};

// The game starts on `data` and takes a key: every file it loads at the start is whole.
int GameStartsOn(const std::string& data) {
  const std::string work = MakeScratchDir("starts");
  WriteWholeFile(work + "/play.txt", "space\n");
  return RunChild(GLIMMER_REPLAY, {"--data", data, "--out", work, work + "/play.txt"}).status;
}

}  // namespace

TEST(ToolOutput, ABuildStoppedByAFullDiskLeavesTheOldDataWholeAndNoScratch) {
  const std::string assets = MakeScratchDir("full-assets") + "/assets";
  const std::string data = MakeScratchDir("full-data");
  fs::copy(kSource + "/assets", assets, fs::copy_options::recursive);
  ASSERT_EQ(RunAssetsTool({"build", assets, data}).status, 0);
  const auto before = Contents(data);
  // A changed picture comes before the maps and fontdata.dat, which cannot be written under
  // 8 KB.
  std::string grass = ReadWholeFile(assets + "/tiles/grass1.txt");
  WriteWholeFile(assets + "/tiles/grass1.txt", grass + "\n# edited\n");
  std::string dialogue = ReadWholeFile(assets + "/dialogue.txt");
  if (!FullDisk::Available()) GTEST_SKIP() << "no prlimit to fill the disk with";
  FullDisk disk(8192);
  // Each kill point of the build: the picture changed, and also the dialogue.
  for (int round = 0; round < 2; ++round) {
    ToolRun run = disk.Run({"build", assets, data});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(data + "/maps/gwendor.map: cannot write the file"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find(".glimmerbrand-staging"), std::string::npos)
        << "the message names the data file, not its staged copy: " << run.output;
    EXPECT_EQ(Contents(data), before) << "no data file changed";
    EXPECT_FALSE(fs::exists(data + "/.glimmerbrand-staging"));
    EXPECT_EQ(GameStartsOn(data), 0);
    WriteWholeFile(assets + "/dialogue.txt", dialogue + "\n");
  }
}

TEST(ToolOutput, ABuildRemovesWhatAKilledRunLeftAndWritesEveryFileWhole) {
  const std::string data = MakeScratchDir("leftover-data");
  // What a build and an import killed on the way leave: the staging folder, staged files.
  WriteFiles(data, {{".glimmerbrand-staging/tiles/grass1.mdt", "half"},
                    {"tiles/.grass1.mdt.glimmerbrand-staging", "half"},
                    {"maps/.town1.map.glimmerbrand-staging", "half"},
                    {"tiles/keep.txt", "not the tool's"}});
  ToolRun run = RunAssetsTool({"build", kSource + "/assets", data});
  ASSERT_EQ(run.status, 0) << run.output;
  auto built = Contents(data);
  EXPECT_EQ(built.erase("tiles/keep.txt"), 1u) << "a file the tool did not make stays";
  EXPECT_EQ(built, Contents(GLIMMER_DATA_DIR)) << "exactly the shipped data, nothing left over";
  EXPECT_EQ(GameStartsOn(data), 0);
}

TEST(ToolOutput, ExportsRefuseWhatIsNoFileAndLeaveNoPartFileOnAFullDisk) {
  const std::string out = MakeScratchDir("export-out");
  ASSERT_EQ(mkfifo((out + "/pipe.png").c_str(), 0600), 0);
  fs::create_directory(out + "/folder.png");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::string data = GLIMMER_DATA_DIR;
  const Case cases[] = {
      {{"export-palette", data, "/dev/full"}, "/dev/full: is a device"},
      {{"export-picture", data, "grass1", "/dev/full"}, "/dev/full: is a device"},
      {{"export-map", data, "maps/town1.map", out + "/pipe.png"}, "pipe.png: is a FIFO"},
      {{"export-font", data, out + "/folder.png"}, "folder.png: is a directory"},
  };
  for (const Case& c : cases) {
    ToolRun run = RunAssetsTool(c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments[0] << ": " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  EXPECT_FALSE(fs::exists("/dev/full.gpl")) << "nothing is written beside a device";
  EXPECT_FALSE(fs::exists(out + "/pipe.gpl"));

  // On a full disk the old PNG stays as it was and no staged copy is left.
  const std::string png = out + "/town1.png";
  WriteWholeFile(png, "the old picture");
  if (!FullDisk::Available()) GTEST_SKIP() << "no prlimit to fill the disk with";
  FullDisk disk(1000);
  const std::vector<std::string> commands[] = {{"export-map", data, "maps/town1.map", png},
                                               {"export-palette", data, png}};
  for (const auto& command : commands) {
    ToolRun run = disk.Run(command);
    EXPECT_EQ(run.status, 1) << command[0] << ": " << run.output;
    EXPECT_NE(run.output.find(png + ": cannot write the file"), std::string::npos) << run.output;
    EXPECT_EQ(ReadWholeFile(png), "the old picture");
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(out)) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"folder.png", "pipe.png", "town1.png"}));
}

TEST(ToolOutput, InputsAreReadOnlyWithinTheirBounds) {
  struct Case {
    const char* what;
    std::string file;  // a seed of the PNG fuzz target, or a sparse file of `size` bytes
    off_t size;
    std::string message;
  };
  const Case cases[] = {
      {"a tEXt chunk declaring 2 GB", kPngSeeds + "/huge_text_header", 0,
       "a chunk declares more than 1048576 bytes"},
      {"an unknown chunk declaring 2 GB", kPngSeeds + "/huge_unknown_header", 0,
       "a chunk declares more than 1048576 bytes"},
      // Image data is inflated only to what the picture can hold; a text is inflated only to
      // the chunk bound, then dropped (the one pixel is then read and matched).
      {"image data inflating to 64 MiB", kPngSeeds + "/idat_bomb", 0,
       "the image data inflates to more than the 65540 bytes a 1x1 picture can hold"},
      {"a zTXt inflating to 64 MiB", kPngSeeds + "/ztxt_bomb", 0,
       "1 pixel has a colour that no entry of nmedia.pal has: (0, 0) #808080"},
      {"a PNG past 16 MiB", "big.png", (16 << 20) + 1, "holds more than 16777216 bytes"},
      {"a dialogue past 4 MiB", "dialogue.txt", (4 << 20) + 1, "holds more than 4194304 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string assets = MakeScratchDir("bounds-assets"), data = MakeScratchDir("bounds");
    fs::copy_file(std::string(GLIMMER_DATA_DIR) + "/nmedia.pal", data + "/nmedia.pal");
    std::string path = c.file;
    if (c.size > 0) {
      path = assets + "/" + c.file;
      WriteWholeFile(path, "");
      ASSERT_EQ(truncate(path.c_str(), c.size), 0);
    }
    ToolRun run = path.ends_with("dialogue.txt")
                      ? RunAssetsTool({"build", assets, data})
                      : RunAssetsTool({"import-picture", path, "grass1", assets, data});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

TEST(ToolOutput, MessagesEscapeControlBytes) {
  const std::string dir = MakeScratchDir("escape");
  const std::string name = dir + "/bad\x1b[2J\n.png";
  ToolRun missing = RunAssetsTool({"import-picture", name, "grass1", dir, dir});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output,
            "glimmerbrand-assets: " + dir + "/bad\\x1B[2J\\x0A.png: no such file\n");
  ToolRun command = RunAssetsTool({"bu\x07ild"});
  EXPECT_NE(command.output.find("unknown command 'bu\\x07ild'"), std::string::npos)
      << command.output;
}

// One lock for every writer of the asset tool: a build or an import is refused while another
// writer holds its folder, exports run beside each other, two writers started together never
// spoil each other's files, and where a folder cannot be locked the lock file is used, with
// any failure but another's lock named by its cause.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>

#include "support/test_support.h"
#include "tools/assets/tool_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = GLIMMER_SOURCE_DIR;

std::string HeldMessage(const std::string& folder) {
  return "glimmerbrand-assets: " + folder +
         ": held by another build, import or export writing it; try again when it is done\n";
}

// A lock this test process holds, as another run of the tool would.
class OtherWriter {
 public:
  OtherWriter(const std::string& path, int operation)
      : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0) << path;
    EXPECT_EQ(flock(fd_, operation | LOCK_NB), 0) << path;
  }
  ~OtherWriter() { close(fd_); }
  OtherWriter(const OtherWriter&) = delete;
  OtherWriter& operator=(const OtherWriter&) = delete;

 private:
  int fd_;
};

// Every file below `dir` with its bytes; a staged copy left anywhere shows up in it.
std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), dir).string()] = ReadWholeFile(entry.path().string());
    }
  }
  return files;
}

bool HoldsStagedFiles(const std::string& dir) {
  for (const auto& [name, bytes] : Contents(dir)) {
    if (name.find("glimmerbrand-staging") != std::string::npos) return true;
  }
  return false;
}

// A copy of the shipped sources and data, a Tiled export and a PNG of another picture, for
// every kind of writer to work on.
struct Tree {
  std::string assets, data, tiled, png, out;
  Tree() {
    const std::string root = MakeScratchDir("lock");
    assets = root + "/assets", data = root + "/data", tiled = root + "/tiled";
    png = root + "/king1.png", out = root + "/out";
    fs::copy(kSource + "/assets", assets, fs::copy_options::recursive);
    fs::copy(GLIMMER_DATA_DIR, data, fs::copy_options::recursive);
    fs::create_directories(out);
    EXPECT_EQ(RunAssetsTool({"export-tiled", data, tiled}).status, 0);
    EXPECT_EQ(RunAssetsTool({"export-picture", data, "king1", png}).status, 0);
  }
  std::vector<std::string> Build() const { return {"build", assets, data}; }
  std::vector<std::string> ImportPicture() const {
    return {"import-picture", png, "grass1", assets, data};
  }
  std::vector<std::string> ImportTiled() const {
    return {"import-tiled", tiled + "/town1.tmx", assets};
  }
  std::vector<std::string> ExportAll() const { return {"export-all", data, out}; }
};

// Runs the tool with the preload that makes flock fail on folders (and with `allFail`, always).
// The preload is named bare and found through LD_LIBRARY_PATH: LD_PRELOAD cannot hold a path
// with a blank in it, as a checkout under "Retro Games" has.
ToolRun RunWithoutFolderLocks(const std::vector<std::string>& arguments, bool allFail) {
  const char* oldLibraryPath = std::getenv("LD_LIBRARY_PATH");
  const std::string savedLibraryPath = oldLibraryPath ? oldLibraryPath : "";
  std::string libraryPath = GLIMMER_NO_FOLDER_LOCK_DIR;
  if (!savedLibraryPath.empty()) libraryPath += ":" + savedLibraryPath;
  setenv("LD_LIBRARY_PATH", libraryPath.c_str(), 1);
  setenv("LD_PRELOAD", GLIMMER_NO_FOLDER_LOCK_NAME, 1);
  setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);  // the preload comes before ASan
  if (allFail) setenv("GLIMMER_FLOCK_FAILS", "1", 1);
  ToolRun run = RunAssetsTool(arguments);
  unsetenv("LD_PRELOAD");
  if (oldLibraryPath) {
    setenv("LD_LIBRARY_PATH", savedLibraryPath.c_str(), 1);
  } else {
    unsetenv("LD_LIBRARY_PATH");
  }
  unsetenv("ASAN_OPTIONS");
  unsetenv("GLIMMER_FLOCK_FAILS");
  return run;
}

}  // namespace

TEST(FolderLock, AWriterWaitsForNoOneAndIsRefusedWhileAnotherHoldsItsFolder) {
  struct Case {
    const char* what;
    std::vector<std::string> (*arguments)(const Tree&);
    std::string (*held)(const Tree&);
    int operation;  // LOCK_EX: a build or an import holds it; LOCK_SH: an export
    bool refused;
  };
  const Case cases[] = {
      {"build beside a build", [](const Tree& t) { return t.Build(); },
       [](const Tree& t) { return t.data; }, LOCK_EX, true},
      {"build beside an export into the data", [](const Tree& t) { return t.Build(); },
       [](const Tree& t) { return t.data; }, LOCK_SH, true},
      {"import-picture beside an import-tiled", [](const Tree& t) { return t.ImportPicture(); },
       [](const Tree& t) { return t.assets; }, LOCK_EX, true},
      {"import-picture beside an export into the data",
       [](const Tree& t) { return t.ImportPicture(); }, [](const Tree& t) { return t.data; },
       LOCK_SH, true},
      {"import-tiled beside an import-picture", [](const Tree& t) { return t.ImportTiled(); },
       [](const Tree& t) { return t.assets; }, LOCK_EX, true},
      {"an export into data/tiles beside a build",
       [](const Tree& t) {
         return std::vector<std::string>{"export-picture", t.data, "grass1",
                                         t.data + "/tiles/grass1.png"};
       },
       [](const Tree& t) { return t.data; }, LOCK_EX, true},
      {"export-tiled into the assets beside an import",
       [](const Tree& t) {
         return std::vector<std::string>{"export-tiled", t.data, t.assets};
       },
       [](const Tree& t) { return t.assets; }, LOCK_EX, true},
      {"an export beside an export", [](const Tree& t) { return t.ExportAll(); },
       [](const Tree& t) { return t.out; }, LOCK_SH, false},
      {"check, which writes nothing, beside a build",
       [](const Tree& t) {
         return std::vector<std::string>{"check", t.assets, t.data};
       },
       [](const Tree& t) { return t.data; }, LOCK_EX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Tree tree;
    const auto assets = Contents(tree.assets), data = Contents(tree.data);
    ToolRun run;
    {
      OtherWriter other(c.held(tree), c.operation);
      run = RunAssetsTool(c.arguments(tree));
    }
    if (c.refused) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.output, HeldMessage(c.held(tree)));
      EXPECT_EQ(Contents(tree.assets), assets);
      EXPECT_EQ(Contents(tree.data), data);
    } else {
      EXPECT_EQ(run.status, 0) << run.output;
    }
  }
}

TEST(FolderLock, TwoWritersStartedTogetherNeverSpoilEachOthersFiles) {
  struct Pair {
    const char* what;
    std::vector<std::string> (Tree::*first)() const;
    std::vector<std::string> (Tree::*second)() const;
    bool bothRun;  // exports run side by side; the others may find the folder taken
  };
  const Pair pairs[] = {
      {"two builds", &Tree::Build, &Tree::Build, false},
      {"two picture imports", &Tree::ImportPicture, &Tree::ImportPicture, false},
      {"two Tiled imports", &Tree::ImportTiled, &Tree::ImportTiled, false},
      {"a build and a picture import", &Tree::Build, &Tree::ImportPicture, false},
      {"a Tiled import and a picture import", &Tree::ImportTiled, &Tree::ImportPicture, false},
      {"two exports of the same files", &Tree::ExportAll, &Tree::ExportAll, true},
  };
  constexpr int kRounds = 6;
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.what);
    const Tree tree;
    // An edited map, so that each Tiled import writes.
    const std::string tmx = tree.tiled + "/town1.tmx";
    for (int round = 0; round < kRounds; ++round) {
      WriteWholeFile(tmx, ReadWholeFile(tmx) + " ");
      fs::remove(tree.assets + "/maps/town1.txt");
      auto first = std::async(std::launch::async, RunAssetsTool, (tree.*pair.first)(), "");
      auto second = std::async(std::launch::async, RunAssetsTool, (tree.*pair.second)(), "");
      for (const ToolRun& run : {first.get(), second.get()}) {
        const bool held = run.output.find(": held by another build") != std::string::npos;
        if (pair.bothRun || !held) {
          EXPECT_EQ(run.status, 0) << run.output;
        } else {
          EXPECT_EQ(run.status, 1);
          EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
        }
      }
    }
    EXPECT_FALSE(HoldsStagedFiles(tree.assets));
    EXPECT_FALSE(HoldsStagedFiles(tree.data));
    EXPECT_FALSE(HoldsStagedFiles(tree.out));
    ASSERT_EQ(RunAssetsTool(tree.Build()).status, 0);
    ToolRun check = RunAssetsTool({"check", tree.assets, tree.data});
    EXPECT_EQ(check.status, 0) << "every source read whole: " << check.output;
  }
}

TEST(FolderLock, WhereAFolderCannotBeLockedItsLockFileIsAndOtherFailuresSayWhy) {
  const Tree tree;
  const std::string lockFile = tree.data + "/.glimmerbrand-lock";
  ToolRun built = RunWithoutFolderLocks(tree.Build(), false);
  EXPECT_EQ(built.status, 0) << built.output;
  EXPECT_TRUE(fs::exists(lockFile)) << "the lock is taken on a lock file instead";
  {
    OtherWriter other(lockFile, LOCK_EX);
    EXPECT_EQ(RunWithoutFolderLocks(tree.Build(), false).output, HeldMessage(tree.data));
    // A writer where folders can be locked takes the lock file too, so the two kinds exclude
    // each other.
    EXPECT_EQ(RunAssetsTool(tree.Build()).output, HeldMessage(tree.data));
  }
  ToolRun failed = RunWithoutFolderLocks(tree.Build(), true);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.output, "glimmerbrand-assets: " + tree.data +
                               ": cannot lock the folder (No locks available) nor its lock file "
                               ".glimmerbrand-lock (No locks available)\n");
}

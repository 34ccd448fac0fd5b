// build over a damaged data folder: whatever stands in a data file's place and is no data file
// it could have made (too large, a link to a device, unparsable, a dangling link) is replaced as
// a changed file, and what a user may have put there on purpose (a directory, a FIFO) is refused
// in one line that names the data file and asks for its removal, with nothing else changed.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "support/test_support.h"
#include "tools/assets/tool_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = GLIMMER_SOURCE_DIR;
const std::string kShipped = GLIMMER_DATA_DIR;

// A copy of the shipped data, which build leaves as it is.
std::string ShippedDataCopy(const std::string& tag) {
  const std::string data = MakeScratchDir(tag) + "/data";
  fs::copy(kShipped, data, fs::copy_options::recursive);
  return data;
}

void Replace(const std::string& path, const std::function<void(const std::string&)>& damage) {
  fs::remove(path);
  damage(path);
}

struct Damage {
  const char* what;
  const char* file;  // relative to the data folder
  std::function<void(const std::string& path)> make;
  const char* kept = nullptr;  // a file the damage points at, which the build must leave
};

const Damage kReplaced[] = {
    // 3 GB that take no disk: a build must not read it whole to see it is not its file.
    {"an oversized sparse file", "diag.dat",
     [](const std::string& path) {
       WriteWholeFile(path, "");
       ASSERT_EQ(truncate(path.c_str(), off_t{3} << 30), 0);
     }},
    {"a link to /dev/zero", "fontdata.dat",
     [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
    {"a dangling link", "tiles/grass1.mdt",
     [](const std::string& path) { fs::create_symlink("nowhere.mdt", path); }},
    {"a link to a folder", "maps/castle2.map",
     [](const std::string& path) {
       fs::create_directory(path + ".mine");
       WriteWholeFile(path + ".mine/keep.txt", "a user's file");
       fs::create_directory_symlink(fs::path(path).filename().string() + ".mine", path);
     },
     "maps/castle2.map.mine/keep.txt"},
    {"an unparsable map", "maps/town1.map",
     [](const std::string& path) { WriteWholeFile(path, "town\x01 -- 99999999999999999999\n"); }},
    // Unreadable to anyone but root, who reads other bytes: replaced either way.
    {"an unreadable palette", "nmedia.pal",
     [](const std::string& path) {
       WriteWholeFile(path, "secret");
       ASSERT_EQ(chmod(path.c_str(), 0), 0);
     }},
    {"a picture cut short", "tiles/king1.mdt",
     [](const std::string& path) { WriteWholeFile(path, "\xFD\x00"); }},
};

}  // namespace

TEST(DataRepair, BuildReplacesWhatIsNoDataFileAndCheckCountsItChanged) {
  for (const Damage& damage : kReplaced) {
    SCOPED_TRACE(damage.what);
    const std::string data = ShippedDataCopy("repair");
    const std::string path = data + "/" + damage.file;
    Replace(path, damage.make);
    ToolRun check = RunAssetsTool({"check", kSource + "/assets", data});
    EXPECT_EQ(check.status, 1) << check.output;
    EXPECT_EQ(check.output, std::string("would change ") + damage.file + "\n");
    ToolRun build = RunAssetsTool({"build", kSource + "/assets", data});
    EXPECT_EQ(build.status, 0) << build.output;
    EXPECT_EQ(build.output, std::string("updated ") + damage.file + "\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << "the link itself is replaced";
    EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(kShipped + "/" + damage.file));
    EXPECT_EQ(RunAssetsTool({"check", kSource + "/assets", data}).status, 0);
    if (damage.kept != nullptr) {
      EXPECT_EQ(ReadWholeFile(data + "/" + damage.kept), "a user's file")
          << "a link's target is never touched";
    }
  }
}

TEST(DataRepair, BuildRefusesAFolderOrAFifoInADataFilesPlaceNamingIt) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void(const std::string&)> make;
    const char* kind;
  };
  const Case cases[] = {
      {"a folder", "tiles/grass1.mdt",
       [](const std::string& path) {
         fs::create_directory(path);
         WriteWholeFile(path + "/mine.txt", "a user's file");
       },
       "a directory"},
      {"a FIFO", "diag.dat",
       [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "a FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data = ShippedDataCopy("refuse");
    // Another file out of date too: it must not be written either.
    WriteWholeFile(data + "/maps/castle1.map", "old");
    const std::string path = data + "/" + c.file;
    Replace(path, c.make);
    for (const char* command : {"build", "check"}) {
      ToolRun run = RunAssetsTool({command, kSource + "/assets", data});
      EXPECT_EQ(run.status, 1) << run.output;
      EXPECT_EQ(run.output, "glimmerbrand-assets: " + path + ": " + c.kind +
                                " stands where this data file belongs; remove it, then build "
                                "again\n");
    }
    EXPECT_EQ(ReadWholeFile(data + "/maps/castle1.map"), "old") << "nothing is written";
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path))) << "what stands there stays";
  }
}

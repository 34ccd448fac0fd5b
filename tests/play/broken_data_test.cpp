// Broken data files, played through the glimmerbrand-replay program: each copy of data/ holds
// one fault, and the game must stop with that fault's numbered message and status, having
// written nothing but the runner's own `end` snapshot of the display as it stood.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "play/play_support.h"
#include "support/child_process.h"

namespace fs = std::filesystem;

namespace {

// Passes the title page, walks a few cells and opens the menu: more than any broken run
// gets to read.
constexpr std::string_view kWalkScript = "space\nright\nright\ndown\nleft\n";

// A map file holding `fields`, one map row of 54 cells a line as the shipped maps have them.
void WriteFields(const std::string& path, const std::vector<std::string>& fields) {
  std::string text;
  for (size_t i = 0; i < fields.size(); ++i) {
    text += fields[i];
    text += i < 5 || (i - 4) % 54 == 0 ? "\r\n" : ",";
  }
  WriteWholeFile(path, text);
}

// A memory-dump file whose length word and data are `length` bytes long.
void WriteDump(const std::string& path, uint16_t length) {
  std::string bytes = {
      '\xfd', 0, 0, 0, 0, static_cast<char>(length & 0xff), static_cast<char>(length >> 8)};
  bytes.append(length, '\x11');
  WriteWholeFile(path, bytes);
}

const std::string kMap = "maps/gwendor.map";

// `line` with DATA replaced by the data directory.
std::string WithDataDir(std::string line, const std::string& data) {
  const size_t at = line.find("DATA");
  if (at != std::string::npos) line.replace(at, 4, data);
  return line;
}
// What the font loader prints on the start-up console.
const std::string kFontLine = "FONTDATA.DAT found in \n";

struct Fault {
  const char* name;
  std::function<void(const std::string& data)> apply;
  const char* message;
  int status;
  const char* mode;  // the display the game stopped in
  std::string line;  // the plain line after the report; DATA stands for the data directory
};

// The start directory holds no data at all: the line says where the game looks.
const std::string kNotADataDirectory =
    "glimmerbrand: fontdata.dat: file not found (looked in DATA); the game reads its data from "
    "the directory it is started in";

const Fault kFaults[] = {
    {"no maps directory", [](const std::string& d) { fs::remove_all(d + "/maps"); },
     "Path not found", 76, "graphics",
     "glimmerbrand: maps/gwendor.map: no folder maps (looked in DATA)"},
    {"no tiles directory", [](const std::string& d) { fs::remove_all(d + "/tiles"); },
     "Path not found", 76, "graphics", "glimmerbrand: tiles: no such folder (looked in DATA)"},
    {"no first map", [](const std::string& d) { fs::remove(d + "/" + kMap); }, "File not found", 53,
     "graphics", "glimmerbrand: maps/gwendor.map: file not found (looked in DATA)"},
    {"no font", [](const std::string& d) { fs::remove(d + "/fontdata.dat"); }, "File not found", 53,
     "console", kNotADataDirectory},
    {"started outside a data directory",
     [](const std::string& d) {
       fs::remove_all(d);
       fs::create_directory(d);
     },
     "File not found", 53, "console", kNotADataDirectory},
    // The font loader has already left the console for the graphics mode.
    {"no dialogue", [](const std::string& d) { fs::remove(d + "/diag.dat"); }, "File not found", 53,
     "graphics", "glimmerbrand: diag.dat: file not found (looked in DATA)"},
    {"no palette", [](const std::string& d) { fs::remove(d + "/nmedia.pal"); }, "File not found",
     53, "graphics", "glimmerbrand: nmedia.pal: file not found (looked in DATA)"},
    {"no mask picture", [](const std::string& d) { fs::remove(d + "/tiles/yf1mask.mdt"); },
     "File not found", 53, "graphics",
     "glimmerbrand: tiles/yf1mask.mdt: file not found (looked in DATA)"},
    {"truncated picture",
     [](const std::string& d) { fs::resize_file(d + "/tiles/grass1.mdt", 7 + 100); },
     "Bad file mode", 54, "graphics",
     "glimmerbrand: tiles/grass1.mdt: ends after 100 of its 260 data bytes"},
    {"picture longer than its buffer",
     [](const std::string& d) { WriteDump(d + "/tiles/grass1.mdt", 261); }, "Bad file mode", 54,
     "graphics", "glimmerbrand: tiles/grass1.mdt: holds 261 data bytes where 260 are expected"},
    {"palette longer than its buffer",
     [](const std::string& d) { WriteDump(d + "/nmedia.pal", 1027); }, "Bad file mode", 54,
     "graphics", "glimmerbrand: nmedia.pal: holds 1027 data bytes where 1026 are expected"},
    {"map one field short",
     [](const std::string& d) {
       auto fields = NumberFields(ReadWholeFile(d + "/" + kMap));
       fields.pop_back();
       WriteFields(d + "/" + kMap, fields);
     },
     "Input past end of file", 62, "graphics",
     "glimmerbrand: maps/gwendor.map line 61: the file ends here, with fields still to read"},
    {"map cell out of range", [](const std::string& d) { EditField(d + "/" + kMap, 5, "40000"); },
     "Overflow", 6, "graphics",
     "glimmerbrand: maps/gwendor.map line 4: number \"40000\" out of range (-32768 to 32767)"},
    // Bytes a terminal would act on are shown escaped.
    {"map cell out of range, with control bytes",
     [](const std::string& d) { EditField(d + "/" + kMap, 5, "99999\x1b[2J"); }, "Overflow", 6,
     "graphics",
     "glimmerbrand: maps/gwendor.map line 4: number \"99999\\x1B[2J\" out of range (-32768 to "
     "32767)"},
    // 99 declared rows: the first rows fit the grid and the rest are read as fields that are
    // not stored, but the file holds only its real rows, so the reading runs out.
    {"map declaring 99 rows", [](const std::string& d) { EditField(d + "/" + kMap, 3, "99"); },
     "Input past end of file", 62, "graphics",
     "glimmerbrand: maps/gwendor.map line 60: the file ends here, with fields still to read"},
    {"dialogue with one field",
     [](const std::string& d) { WriteWholeFile(d + "/diag.dat", "\"Well met.\"\r\n"); },
     "Input past end of file", 62, "graphics",
     "glimmerbrand: diag.dat line 2: the file ends here, with fields still to read"},
};

// Plays the walk script on a copy of data/ with `fault` applied, and checks the game stopped as
// the fault says, having written nothing.
void ExpectStopsWith(const Fault& fault) {
  SCOPED_TRACE(fault.name);
  const std::string data = CopyOfData("broken");
  fault.apply(data);
  const std::vector<std::string> before = Listing(data);
  const ProcessRun run = PlayProcess(kWalkScript, data);

  EXPECT_EQ(run.status, fault.status);
  // Two lines: the report (the message, then where it arose), then what failed.
  const std::string prefix = std::string(fault.message) + " in module ";
  EXPECT_EQ(run.stderrText.rfind(prefix, 0), 0u) << run.stderrText;
  EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 2) << run.stderrText;
  const std::string plainLine = run.stderrText.substr(run.stderrText.find('\n') + 1);
  EXPECT_EQ(plainLine, WithDataDir(fault.line, data) + "\n");
  EXPECT_EQ(Listing(data), before) << "the game writes no file";
  // The report stands on the display the game was in: on the start-up console (which the
  // runner prints) only when the game had not left it yet.
  const bool pictured = std::string(fault.mode) != "console";
  const std::string report = run.stderrText.substr(0, run.stderrText.find('\n'));
  EXPECT_EQ(run.stdoutText, pictured ? kFontLine : report + "\n");

  std::vector<std::string> written = {"end.json"};
  if (pictured) written.push_back("end.png");
  EXPECT_EQ(Listing(run.outDir), written);
  const Snapshot end = LoadSnapshot(run.outDir, "end");
  EXPECT_EQ(end.String("mode"), fault.mode);
  EXPECT_EQ(end.Number("draws"), 0) << "no view may be drawn from broken data";
}

TEST(BrokenData, EachFaultStopsTheGameWithItsMessage) {
  for (const Fault& fault : kFaults) ExpectStopsWith(fault);
}

// Puts a FIFO, a link to /dev/zero or a directory where the data file `name` was. The game
// opens nothing that is not a regular file, so none of them can block it or feed it for ever
// (and PlayProcess kills a run that hangs all the same).
std::function<void(const std::string&)> Replace(const std::string& name, const std::string& by) {
  return [name, by](const std::string& d) {
    const std::string path = d + "/" + name;
    fs::remove(path);
    if (by == "fifo") {
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
    } else if (by == "directory") {
      fs::create_directory(path);
    } else {
      fs::create_symlink(by, path);
    }
  };
}

const Fault kBadInputs[] = {
    {"font a link to /dev/zero", Replace("fontdata.dat", "/dev/zero"), "Path/File access error", 75,
     "console", "glimmerbrand: fontdata.dat: is a device, not a file"},
    {"first map a FIFO", Replace(kMap, "fifo"), "Path/File access error", 75, "graphics",
     "glimmerbrand: maps/gwendor.map: is a FIFO, not a file"},
    {"picture a link to /dev/zero", Replace("tiles/grass1.mdt", "/dev/zero"),
     "Path/File access error", 75, "graphics",
     "glimmerbrand: tiles/grass1.mdt: is a device, not a file"},
    {"palette a FIFO", Replace("nmedia.pal", "fifo"), "Path/File access error", 75, "graphics",
     "glimmerbrand: nmedia.pal: is a FIFO, not a file"},
    {"dialogue a directory", Replace("diag.dat", "directory"), "Path/File access error", 75,
     "graphics", "glimmerbrand: diag.dat: is a directory, not a file"},
    {"first map a link to nothing", Replace(kMap, "nowhere.map"), "File not found", 53, "graphics",
     "glimmerbrand: maps/gwendor.map: file not found (a link to nothing)"},
};

TEST(BadInput, EachStopsTheGameWithItsMessageAndNamesTheFile) {
  for (const Fault& fault : kBadInputs) ExpectStopsWith(fault);
}

// What the game can use of an oversized file is read and the rest never is: a text file ends at
// its Ctrl-Z however much follows, a dump file at its data.
TEST(BadInput, BytesPastWhatTheGameUsesAreNeverRead) {
  const std::string data = CopyOfData("oversized");
  WriteWholeFile(data + "/diag.dat", ReadWholeFile(data + "/diag.dat") + "\x1a");
  fs::resize_file(data + "/diag.dat", 3 << 20);
  fs::resize_file(data + "/tiles/grass1.mdt", 3 << 20);
  const ProcessRun run = PlayProcess(kWalkScript, data);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.stderrText, "");
  EXPECT_GT(LoadSnapshot(run.outDir, "final").Number("draws"), 1);
}

// A text file is read only as far as its fields go: the shipped font's 6048 fields followed by
// other fields up to 2 MiB, with no Ctrl-Z to end it, plays exactly as the shipped font does.
TEST(BadInput, ALongFontFileWhoseFirstFieldsAreTheShippedOnesPlaysTheSame) {
  const std::string data = CopyOfData("long-font");
  std::string font = ReadWholeFile(data + "/fontdata.dat");
  ASSERT_EQ(NumberFields(font).size(), 6048u) << "the shipped font holds the 6048 fields";
  while (font.size() < (size_t{2} << 20)) font += "1,1,1,1,1,1\r\n";
  WriteWholeFile(data + "/fontdata.dat", font);
  const std::string script = "space\nsnap:map\nesc\nsnap:menu\nesc\nright\nsnap:walk\n";
  const ProcessRun shipped = PlayProcess(script), grown = PlayProcess(script, data);
  EXPECT_EQ(grown.status, 0) << grown.stderrText;
  EXPECT_EQ(grown.stderrText, "");
  EXPECT_EQ(grown.stdoutText, shipped.stdoutText);
  ASSERT_EQ(Listing(grown.outDir), Listing(shipped.outDir));
  for (const char* name : {"map", "menu", "walk", "final"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadWholeFile(grown.outDir + "/" + name + ".png"),
              ReadWholeFile(shipped.outDir + "/" + name + ".png"));
  }
}

// The runner refuses a script it cannot read as a file, naming it, and plays nothing.
// A FIFO is no refusal: the runner reads a script from a pipe (the command-line tests play one).
TEST(BadInput, TheRunnerRefusesAScriptThatIsNoFileOrPipe) {
  const struct {
    const char* name;
    std::string by;
    std::string problem;
  } cases[] = {
      {"a directory", "directory", "is a directory, not a file"},
      {"a link to /dev/zero", "/dev/zero", "is a device, not a file"},
      {"missing", "nowhere.txt", "no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = MakeScratchDir("bad-script");
    Replace("script.txt", c.by)(dir);
    const ProcessRun run = PlayProcessOn(dir + "/script.txt");
    EXPECT_EQ(run.status, 2);
    // One line of its own: the usage would only bury it.
    EXPECT_EQ(run.stderrText,
              "glimmerbrand-replay: script " + dir + "/script.txt: " + c.problem + "\n");
    EXPECT_EQ(Listing(run.outDir), std::vector<std::string>{}) << "nothing was played";
  }
}

// A bad token is quoted with its control bytes escaped, so the terminal shows them and does not
// act on them, and cut after 60 characters, so a token of a megabyte does not fill the terminal.
// A script file is checked before the game starts; one through a pipe as it plays, which stops
// at the bad line with no snapshot of its own.
TEST(BadInput, ABadScriptTokenIsQuotedEscapedAndCut) {
  const std::string huge = "snap:" + std::string(size_t{1} << 20, 'x') + "/";
  const struct {
    const char* name;
    std::string line;
    std::string shown;
  } cases[] = {
      {"control bytes", "right \x1b[2J\xff", "\\x1B[2J\\xFF"},
      {"a megabyte", "up " + huge, "snap:" + std::string(55, 'x') + "\u2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = MakeScratchDir("bad-token");
    WriteWholeFile(dir + "/script.txt", "space\n" + c.line + "\n");
    const ProcessRun run = PlayProcessOn(dir + "/script.txt");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.stderrText, dir + "/script.txt: line 2: unknown token '" + c.shown + "'\n");
    EXPECT_EQ(Listing(run.outDir), std::vector<std::string>{});

    const std::string out = dir + "/piped";
    const ChildRun piped = RunChild(GLIMMER_REPLAY, {"--data", GLIMMER_DATA_DIR, "--out", out, "-"},
                                    ChildOptions{{}, "", "snap:title\n" + c.line + "\nsnap:no\n"});
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(piped.err, "standard input: line 2: unknown token '" + c.shown + "'\n");
    EXPECT_EQ(Listing(out), (std::vector<std::string>{"title.json", "title.png"}));
  }
}

// The same script on an unbroken copy plays through: every failure above is its fault's.
TEST(BrokenData, TheUnbrokenCopyPlaysTheScriptThrough) {
  const ProcessRun run = PlayProcess(kWalkScript, CopyOfData("unbroken"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.stderrText, "");
  EXPECT_EQ(run.stdoutText, kFontLine);
  EXPECT_EQ(Listing(run.outDir), (std::vector<std::string>{"final.json", "final.png"}));
  EXPECT_GT(LoadSnapshot(run.outDir, "final").Number("draws"), 1);
}

}  // namespace

// Broken data files, played through the glimmerbrand-replay program: each copy of data/ holds
// one fault, and the game must stop with that fault's numbered message and status, having
// written nothing but the runner's own `end` snapshot of the display as it stood.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "play/play_support.h"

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
// What the font loader prints on the start-up console.
const std::string kFontLine = "FONTDATA.DAT found in \n";

struct Fault {
  const char* name;
  std::function<void(const std::string& data)> apply;
  const char* message;
  int status;
  const char* mode;  // the display the game stopped in
};

const Fault kFaults[] = {
    {"no maps directory", [](const std::string& d) { fs::remove_all(d + "/maps"); },
     "Path not found", 76, "graphics"},
    {"no tiles directory", [](const std::string& d) { fs::remove_all(d + "/tiles"); },
     "Path not found", 76, "graphics"},
    {"no first map", [](const std::string& d) { fs::remove(d + "/" + kMap); }, "File not found", 53,
     "graphics"},
    {"no font", [](const std::string& d) { fs::remove(d + "/fontdata.dat"); }, "File not found", 53,
     "console"},
    // The font loader has already left the console for the graphics mode.
    {"no dialogue", [](const std::string& d) { fs::remove(d + "/diag.dat"); }, "File not found", 53,
     "graphics"},
    {"no palette", [](const std::string& d) { fs::remove(d + "/nmedia.pal"); }, "File not found",
     53, "graphics"},
    {"no mask picture", [](const std::string& d) { fs::remove(d + "/tiles/yf1mask.mdt"); },
     "File not found", 53, "graphics"},
    {"truncated picture",
     [](const std::string& d) { fs::resize_file(d + "/tiles/grass1.mdt", 7 + 100); },
     "Bad file mode", 54, "graphics"},
    {"picture longer than its buffer",
     [](const std::string& d) { WriteDump(d + "/tiles/grass1.mdt", 261); }, "Bad file mode", 54,
     "graphics"},
    {"palette longer than its buffer",
     [](const std::string& d) { WriteDump(d + "/nmedia.pal", 1027); }, "Bad file mode", 54,
     "graphics"},
    {"map one field short",
     [](const std::string& d) {
       auto fields = NumberFields(ReadWholeFile(d + "/" + kMap));
       fields.pop_back();
       WriteFields(d + "/" + kMap, fields);
     },
     "Input past end of file", 62, "graphics"},
    {"map cell out of range", [](const std::string& d) { EditField(d + "/" + kMap, 5, "40000"); },
     "Overflow", 6, "graphics"},
    // 99 declared rows: the first rows fit the grid and the rest are read as fields that are
    // not stored, but the file holds only its real rows, so the reading runs out.
    {"map declaring 99 rows", [](const std::string& d) { EditField(d + "/" + kMap, 3, "99"); },
     "Input past end of file", 62, "graphics"},
    {"dialogue with one field",
     [](const std::string& d) { WriteWholeFile(d + "/diag.dat", "\"Well met.\"\r\n"); },
     "Input past end of file", 62, "graphics"},
};

TEST(BrokenData, EachFaultStopsTheGameWithItsMessage) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    const std::string data = CopyOfData("broken");
    fault.apply(data);
    const std::vector<std::string> before = Listing(data);
    const ProcessRun run = PlayProcess(kWalkScript, data);

    EXPECT_EQ(run.status, fault.status);
    // Exactly one report line: the message, then where it arose.
    const std::string prefix = std::string(fault.message) + " in module ";
    EXPECT_EQ(run.stderrText.rfind(prefix, 0), 0u) << run.stderrText;
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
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
}

}  // namespace

namespace {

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

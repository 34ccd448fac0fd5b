// The headless runner: scripts and key tokens, snapshot files, and whole plays through it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <set>

#include "app/key_script.h"
#include "app/runner/replay.h"
#include "app/runner/snapshot.h"
#include "game/game_state.h"
#include "platform/display_types.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "platform/kit/png_file.h"
#include "platform/palette.h"
#include "platform/program_end.h"
#include "platform/text_output.h"
#include "play/play_data.h"
#include "play/play_support.h"
#include "start/startup.h"
#include "support/child_process.h"

namespace fs = std::filesystem;

namespace {

// Builds the key byte by byte, because a zero byte in a C string literal would end the string and
// lose the scan code after it.
std::string Key(std::initializer_list<int> bytes) {
  std::string key;
  for (const int b : bytes) key += static_cast<char>(b);
  return key;
}

// Covers named keys, single characters with their case kept, and both numeric forms. A "char:" key
// is one byte, while a "scan:" key is a zero byte followed by the code.
TEST(ReplayScript, KeyTokensGiveTheKeyStringsReadKeyReturns) {
  const struct {
    const char* token;
    std::string key;
  } cases[] = {
      {"up", kUpKey},
      {"down", kDownKey},
      {"left", kLeftKey},
      {"right", kRightKey},
      {"esc", kEscapeKey},
      {"space", kSpaceKey},
      {"enter", kEnterKey},
      {"f1", kF1Key},
      {"m", "m"},
      {"M", "M"},
      {"q", "q"},
      {"#", "#"},
      {"char:13", Key({13})},
      {"char:109", "m"},
      {"char:255", Key({255})},
      {"scan:59", Key({0, 59})},
      {"scan:0", Key({0, 0})},
      {"scan:255", Key({0, 255})},
  };
  for (const auto& c : cases) {
    const auto key = KeyForToken(c.token);
    // Stops the test here because the next line dereferences the optional.
    ASSERT_TRUE(key.has_value()) << c.token;
    EXPECT_EQ(*key, c.key) << c.token;
  }
}

// Names are case-sensitive and numbers must be plain digits in range, without sign, blank or
// trailing text. Note that "char:0" is refused although "scan:0" is a key: a lone zero byte is no
// key string.
TEST(ReplayScript, TokensThatAreNoKeyAreRefused) {
  for (const char* token :
       {"", "UP", "Up", "lfet", "mm", "char:", "char:0", "char:256", "char:-1", "char:1x",
        "char: 9", "scan:", "scan:256", "scan:+5", "snap:title", "é"}) {
    EXPECT_FALSE(KeyForToken(token).has_value()) << '"' << token << '"';
  }
}

// The name becomes part of the snapshot's file names, so slashes and dots are refused and it
// cannot lead out of the output folder.
TEST(ReplayScript, SnapTokensNameTheirSnapshot) {
  EXPECT_EQ(SnapName("snap:title"), "title");
  EXPECT_EQ(SnapName("snap:after_walk-2"), "after_walk-2");
  for (const char* token : {"snap:", "snap:../x", "snap:a/b", "snap:a.b", "snap", "Snap:x"}) {
    EXPECT_FALSE(SnapName(token).has_value()) << token;
  }
}

TEST(ReplayScript, LinesAreBatchesAndCommentsAndBlankLinesAreSkipped) {
  const std::string text =
      "# pass the title\n"
      "space\n"
      "\n"
      "   \t \n"
      "  # an indented comment\n"
      "right\tright  snap:two\r\n"
      "up";  // no line end on the last line
  // Seven lines give three batches. The tab, the double blank and the CR in the fifth token line
  // act as separators, and the last line counts without a line end.
  const std::vector<ScriptBatch> expected = {{"space"}, {"right", "right", "snap:two"}, {"up"}};
  EXPECT_EQ(ParseScript(text), expected);
  EXPECT_EQ(ParseScript(""), std::vector<ScriptBatch>{});
}

TEST(ReplayScript, AnUnknownTokenIsReportedWithItsLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"space\n# comment\n\nright lfet\n", "line 4: unknown token 'lfet'"},
      {"snap:a/b\n", "line 1: unknown token 'snap:a/b'"},
      {"up\r\nchar:300 up\r\n", "line 2: unknown token 'char:300'"},
      {"up down left right esc space enter f1 m char:1 scan:1 snap:x\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ScriptError(c.text), c.error) << c.text;
}

TEST(SnapshotFiles, SnapshotJsonReadsBackThroughTheTestReader) {
  // The exit action throws, so an unexpected end of the program would surface in this test instead
  // of ending the test process.
  HeadlessHost host([] { throw ProgramExit{1}; });
  SetHost(&host);
  ResetEverything();
  // A negative number, a true boolean and a map name with a backslash each take a different path
  // through the writer and the reader.
  ViewX = -7;
  KeyHandled = true;
  LoadedMapName = "maps\\town1.map";
  // Quotes, a backslash, control bytes, DEL and a byte above 0x7f, as console text may hold.
  const std::string awkward = std::string("say \"hi\"\\\tend\x01\x08\x7f") + "\xe9";
  PrintText(awkward, true);
  // Makes sure the log really holds the raw bytes; otherwise the later comparison with ConsoleLog
  // could pass without testing any escape.
  ASSERT_NE(ConsoleLog().find(awkward), std::string::npos);
  SetPaletteEntry(255, 63, 0, 21);
  // The clock counts nanoseconds here: 1,234,567,891 are 1234.567891 ms, which the snapshot rounds
  // to 1234.568.
  host.SleepUntil(1'234'567'891);

  const std::string dir = MakeScratchDir("json");
  WriteSnapshot(dir, "s");
  // The host is a local object, so it is taken out before the test returns and the pointer would
  // dangle.
  SetHost(nullptr);
  const std::string text = ReadWholeFile(dir + "/s.json");
  EXPECT_NE(text.find("\n  \"ViewX\": -7,\n"), std::string::npos) << "one member a line";
  EXPECT_NE(text.find("\\u00e9"), std::string::npos) << "bytes above 0x7f must be escaped";
  const Snapshot snapshot = LoadSnapshot(dir, "s");
  EXPECT_EQ(snapshot.String("mode"), "console");
  EXPECT_EQ(snapshot.Number("ViewX"), -7);
  EXPECT_EQ(snapshot.Number("KeyHandled"), 1);
  EXPECT_EQ(snapshot.Number("RedrawMenu"), 0);
  EXPECT_EQ(snapshot.String("map"), "maps\\town1.map");
  EXPECT_EQ(snapshot.String("console"), ConsoleLog());
  EXPECT_DOUBLE_EQ(snapshot.Real("time_ms"), 1234.568) << "milliseconds to the microsecond";
  // The size must hold before entry 255 is read.
  ASSERT_EQ(snapshot.palette.size(), 256u);
  EXPECT_EQ(snapshot.palette[255], (std::array<int, 3>{63, 0, 21}));
}

TEST(SnapshotFiles, MalformedJsonFailsTheTest) {
  const std::string dir = MakeScratchDir("json-bad");
  // The first five texts break JSON syntax. The last two parse, but the reader refuses them: a
  // palette entry with two components, and a character above U+00FF.
  for (const char* text : {"{\"a\": 1", "{\"a\" 1}", "{\"a\": \"x\\q\"}", "{\"a\": 1} x",
                           "{\"a\": -}", "{\"palette\": [[1, 2]]}", "{\"console\": \"\\u0100\"}"}) {
    WriteWholeFile(dir + "/bad.json", text);
    // Expects the failure LoadSnapshot records, so this test passes when the reader complains and
    // fails when it stays silent.
    EXPECT_NONFATAL_FAILURE(LoadSnapshot(dir, "bad"), "malformed snapshot");
  }
}

TEST(SnapshotFiles, PngHoldsThePixelsAndIsTheSameEveryTime) {
  const int width = 5, height = 3;
  std::vector<uint8_t> rgb;
  for (int i = 0; i < width * height; ++i) {
    // Red rises by 17 a pixel, up to 238 for the fifteenth, so no two pixels are equal and a
    // swapped row, column or channel would show.
    rgb.insert(rgb.end(), {static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i), 3});
  }
  const std::string dir = MakeScratchDir("png");
  ASSERT_EQ(WritePngFile(dir + "/a.png", RgbPicture{width, height, rgb}), "");
  ASSERT_EQ(WritePngFile(dir + "/b.png", RgbPicture{width, height, rgb}), "");
  EXPECT_EQ(ReadWholeFile(dir + "/a.png"), ReadWholeFile(dir + "/b.png"));
  // Made in memory (as the asset tool makes its files) it is the same file.
  EXPECT_EQ(EncodePng(RgbPicture{width, height, rgb}).bytes, ReadWholeFile(dir + "/a.png"));
  const RgbImage image = ReadPng(dir + "/a.png");
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  EXPECT_EQ(image.rgb, rgb);
  // A picture of 5 x 4 needs 60 bytes and gets 45. The mismatch must be found before the file is
  // opened, as the next check expects no file at all.
  EXPECT_EQ(WritePngFile(dir + "/c.png", RgbPicture{width, height + 1, rgb}),
            "pixel data does not match its size");
  EXPECT_FALSE(std::filesystem::exists(dir + "/c.png"));
  const EncodedPng wrong = EncodePng(RgbPicture{width, height + 1, rgb});
  EXPECT_EQ(wrong.problem, "pixel data does not match its size");
  EXPECT_EQ(wrong.bytes, "");
  EXPECT_NE(WritePngFile(dir + "/no such folder/d.png", RgbPicture{width, height, rgb}), "");
}

}  // namespace

namespace {

TEST(ReplayProgram, AnUnknownTokenStopsTheRunBeforeTheGameStarts) {
  const ProcessRun run = PlayProcess("space\n\nright lfet\n");
  // Status 2 marks a refused script or argument, which sets it apart from a status the game itself
  // ends with.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.stderrText.find("line 3: unknown token 'lfet'"), std::string::npos)
      << run.stderrText;
  EXPECT_EQ(run.stdoutText, "");
  // Listing gives an empty list for a missing folder as well, so this holds whether or not the
  // program created its output folder.
  EXPECT_EQ(Listing(run.outDir), std::vector<std::string>{}) << "the game must not have run";
}

// The runner keeps the line it is taking, not the script: a recording longer than the 16 MiB a
// line may hold plays in a few megabytes. Printed as a benchmark; the bound is far above what the
// runner needs and far below what keeping the script would take.
TEST(ReplayProgram, ALongRecordingPlaysInMemoryThatDoesNotGrowWithIt) {
  const std::string dir = MakeScratchDir("long-recording");
  {
    // Written a line at a time: a child's peak counts this process's own (see ChildRun).
    std::ofstream out(dir + "/play.txt", std::ios::binary);
    out << "idle:0 space\n";
    for (size_t size = 0; size < (size_t{20} << 20); size += 14) out << "idle:1 char:1\n";
    ASSERT_TRUE(out.flush());
  }
  const ChildRun run = RunChild(
      GLIMMER_REPLAY, {"--data", GLIMMER_DATA_DIR, "--out", dir + "/out", dir + "/play.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Listing(dir + "/out"), (std::vector<std::string>{"final.json", "final.png"}));
  const long baseline = RunnerBaselinePeakKb();
  std::printf("[ bench    ] a 20 MiB recording: peak %ld KB (a short play: %ld KB)\n",
              run.peakRssKb, baseline);
  EXPECT_GT(baseline, 0);
  // The sanitizer's quarantine keeps every line's freed memory for a while.
  if (!AddressSanitized()) {
    EXPECT_LT(run.peakRssKb, baseline + 32 * 1024);
  }
}

// A line's idle count is taken once, when the line is: 10000 empty polls before a line of
// 100000 keys cost the polls alone, not 10000 scans of the line. The figure is printed; the
// bound fails only far past what the polls take.
TEST(ReplayProgram, IdlePollsBeforeALongLineDoNotRescanIt) {
  std::string keys;
  for (int i = 0; i < 100000; ++i) keys += " x";
  const std::string out = MakeScratchDir("idle-long-line") + "/out";
  const auto started = std::chrono::steady_clock::now();
  const ChildRun run = RunChild(GLIMMER_REPLAY, {"--data", GLIMMER_DATA_DIR, "--out", out, "-"},
                                ChildOptions{{}, "", "space\nidle:10000" + keys + "\n"});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(run.status, 0) << run.err;
  std::printf("[ bench    ] idle:10000 before 100000 keys: %.3f s\n", seconds);
  EXPECT_LT(seconds, 5.0);
}

// Memory that runs out anywhere in the game ends in the numbered report for it, drawn on the
// screen the game was showing, with its status: never a crash.
TEST(ReplayPlay, MemoryRunningOutAnywhereEndsInTheOutOfMemoryReport) {
  const std::string out = MakeScratchDir("out-of-memory-anywhere");
  int taken = 0;
  ::testing::internal::CaptureStderr();
  const ReplayResult result = RunReplay(
      [&](ScriptBatch& batch, std::string&) {
        if (++taken == 2) throw std::bad_alloc();
        batch = {"space"};
        return true;
      },
      GLIMMER_DATA_DIR, out);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.status, 7);
  EXPECT_EQ(errors.rfind("Out of memory in module RUN_GAME at address ", 0), 0u) << errors;
  EXPECT_EQ(errors.substr(errors.find('\n') + 1), "glimmerbrand: the memory ran out\n");
  const Snapshot end = LoadSnapshot(out, "end");
  EXPECT_EQ(end.String("mode"), "graphics");
  EXPECT_GT(end.Number("text_row"), 1) << "the report was written on the screen";
}

TEST(ReplayProgram, BadArgumentsGiveTheUsageAndStatus2) {
  // An unknown option, an option without its value, and one script too many.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"}, {"--data"}, {"one.txt", "two.txt"}};
  for (const std::vector<std::string>& arguments : cases) {
    const ChildRun run = RunChild(GLIMMER_REPLAY, arguments);
    EXPECT_EQ(run.status, 2) << arguments[0];
    EXPECT_NE(run.err.find("usage: glimmerbrand-replay"), std::string::npos) << run.err;
  }
}

TEST(ReplayProgram, AMissingFontFileEndsWithItsNumberedMessage) {
  const std::string data = CopyOfData("no-font");
  fs::remove(data + "/fontdata.dat");
  const ProcessRun run = PlayProcess("space\nright\n", data);
  EXPECT_EQ(run.status, 53);
  // A result of 0 from this search means the text starts with the message, so nothing was printed
  // before it.
  EXPECT_EQ(run.stderrText.rfind("File not found in module ", 0), 0u) << run.stderrText;
  // The report also stands on the start-up console, which the runner prints.
  EXPECT_NE(run.stdoutText.find("File not found in module "), std::string::npos);
  // The font loads first, in the start-up console: the end snapshot is state only.
  EXPECT_EQ(Listing(run.outDir), std::vector<std::string>{"end.json"});
  const Snapshot end = LoadSnapshot(run.outDir, "end");
  EXPECT_EQ(end.String("mode"), "console");
  EXPECT_NE(end.String("console").find("File not found"), std::string::npos);
  EXPECT_EQ(end.String("map"), "");
}

}  // namespace

namespace {

// Brings the program's palette into the form of Snapshot::palette, so the two compare directly in
// 6-bit components.
std::vector<std::array<int, 3>> AsTriples(const DisplayPalette& palette) {
  std::vector<std::array<int, 3>> triples;
  for (const Rgb& c : palette) triples.push_back({c.r, c.g, c.b});
  return triples;
}

TEST(ReplayPlay, TheTitlePageIsShownInTheDefaultPalette) {
  const PlayRun run = Play("snap:title\n");
  EXPECT_EQ(run.status, 0);
  const Snapshot title = LoadSnapshot(run.outDir, "title");
  EXPECT_EQ(title.String("mode"), "graphics");
  EXPECT_EQ(title.String("map"), "") << "no map is loaded before the title page is passed";
  // The default palette must still be in force here; the game's own is expected after the title
  // page is passed.
  EXPECT_EQ(title.palette, AsTriples(DefaultPalette()));
  EXPECT_EQ(title.Number("HeroY"), 92) << "SetDefaults ran before the title";

  const RgbImage picture = LoadSnapshotPng(run.outDir, "title");
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 200);
  // Every pixel shows a palette colour widened from 6 bits; the title's yellow (21 -> 85) and
  // white (63 -> 255) are among them.
  std::set<uint32_t> palette, seen;
  // Widened in the same way as the PNG's colours, so membership in the set is an exact test.
  for (const auto& c : AsTriples(DefaultPalette())) palette.insert(Widen(c));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) seen.insert(picture.At(x, y));
  }
  for (const uint32_t colour : seen) EXPECT_TRUE(palette.count(colour)) << std::hex << colour;
  // The loop above would also pass for a picture of one colour; these three checks prove that the
  // title was drawn.
  EXPECT_TRUE(seen.count(0xFFFF55)) << "yellow";
  EXPECT_TRUE(seen.count(0xFFFFFF)) << "white";
  EXPECT_TRUE(seen.count(0x000000)) << "black";
}

// A batch without a key leaves the game waiting where it was, so no time passes and no drawing
// happens between the snapshots. Their JSON must then agree byte for byte, clock and counters
// included.
TEST(ReplayPlay, BatchesOfSnapsQueueNoKeyAndTheScriptEndsInFinal) {
  const PlayRun run = Play("snap:a\n# still on the title page\nsnap:b snap:c\n");
  EXPECT_EQ(run.status, 0);
  const std::string a = ReadWholeFile(run.outDir + "/a.json");
  for (const char* name : {"b", "c", "final"}) {
    EXPECT_EQ(ReadWholeFile(run.outDir + "/" + name + ".json"), a) << name;
    EXPECT_EQ(ReadWholeFile(run.outDir + "/" + name + ".png"), ReadWholeFile(run.outDir + "/a.png"))
        << name;
  }
  // The runner writes "final" when the script runs out and "end" when the game ends by itself, so
  // the two tell the endings apart.
  EXPECT_FALSE(fs::exists(run.outDir + "/end.json")) << "the game did not end by itself";
}

// Both runs share this process and its global game state. Anything the first play left behind
// would show as a difference in the second play's files.
TEST(ReplayPlay, PlaysInOneProcessStartAlike) {
  const std::string script = "snap:first\nspace\n";
  const PlayRun one = Play(script);
  const PlayRun two = Play(script);
  ASSERT_EQ(one.status, two.status);
  EXPECT_EQ(one.console, two.console);
  const std::vector<std::string> files = Listing(one.outDir);
  // The same names must exist in both folders before the loop can pair the files.
  ASSERT_EQ(Listing(two.outDir), files);
  EXPECT_GE(files.size(), 4u) << "first and the closing snapshot, each a PNG and JSON";
  for (const std::string& file : files) {
    EXPECT_EQ(ReadWholeFile(one.outDir + "/" + file), ReadWholeFile(two.outDir + "/" + file))
        << file;
  }
}

}  // namespace

namespace {

TEST(SnapshotFiles, FieldEditingKeepsEveryOtherByte) {
  const std::string text = "1,22\r\n 333 ,4\r\n";
  // The blanks around 333 belong to no field, which is why they survive the replacement below.
  EXPECT_EQ(NumberFields(text), (std::vector<std::string>{"1", "22", "333", "4"}));
  EXPECT_EQ(ReplaceField(text, 2, "40000"), "1,22\r\n 40000 ,4\r\n");
  // Indexes start at 0, so 4 is the first one past the four fields.
  EXPECT_NONFATAL_FAILURE(ReplaceField(text, 4, "5"), "no field 4");
}

TEST(ReplayPlay, TheFontErrorScreenIsSnappedInTheMessageMode) {
  // One bad cell in the "W" that opens the title page brings up the error screen once.
  const std::string data = CopyOfData("bad-glyph");
  const std::string font = data + "/fontdata.dat";
  // 'W' is code 87, so its first cell is field 86 * 48 = 4128. A font cell is 0 or 1, and 2 is
  // neither.
  EditField(font, GlyphField('W'), "2");
  const PlayRun run = Play("snap:error\n", data);
  // The error screen does not end the program; the play runs on to the end of its script.
  EXPECT_EQ(run.status, 0);

  const Snapshot error = LoadSnapshot(run.outDir, "error");
  EXPECT_EQ(error.String("mode"), "message");
  EXPECT_EQ(error.Number("bells"), 1);
  const RgbImage picture = LoadSnapshotPng(run.outDir, "error");
  // The message mode has its own picture size, not the 320 x 200 of the graphics mode.
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 350);
  std::set<uint32_t> seen;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) seen.insert(picture.At(x, y));
  }
  // Red text (42 -> 170) on black, nothing else.
  EXPECT_EQ(seen, (std::set<uint32_t>{0x000000, 0xAA0000}));
}

}  // namespace

namespace {

TEST(ReplayPlay, AfterStartUpTheFirstMapIsShownInTheGamePalette) {
  const PlayRun run = Play("space\nsnap:start\n");
  EXPECT_EQ(run.status, 0);
  // The console holds one line after a normal start, so an extra message would fail the test as
  // well.
  EXPECT_EQ(run.console, "FONTDATA.DAT found in \n");
  const Snapshot start = LoadSnapshot(run.outDir, "start");
  EXPECT_EQ(start.String("mode"), "graphics");
  EXPECT_EQ(start.String("map"), "maps\\gwendor.map");
  // Later tests count draws from this snapshot, so start-up must not redraw the first view.
  EXPECT_EQ(start.Number("draws"), 1) << "the first view, drawn once";
  EXPECT_EQ(start.Number("Facing"), 0);
  const auto gamePalette = PaletteEntries(DataPath("nmedia.pal"));
  // A short palette file would otherwise turn up as a confusing mismatch in the next comparison.
  ASSERT_EQ(gamePalette.size(), 256u);
  EXPECT_EQ(start.palette, gamePalette);
  // Shows that the two palettes differ, without which the equality above would not prove that the
  // game's palette was loaded.
  EXPECT_NE(start.palette, AsTriples(DefaultPalette()));
  // The hero's sprite stands at (160, 92) in colours of the game's palette.
  const RgbImage picture = LoadSnapshotPng(run.outDir, "start");
  std::set<uint32_t> shown;
  for (const auto& entry : gamePalette) shown.insert(Widen(entry));
  // Covers the 16 x 16 cell, rows 92 to 107 and columns 160 to 175. It checks that the colours
  // belong to the palette, not what the sprite looks like.
  for (int y = 92; y < 108; ++y) {
    for (int x = 160; x < 176; ++x) EXPECT_TRUE(shown.count(picture.At(x, y))) << x << "," << y;
  }
}

TEST(ReplayPlay, KeysOfOneBatchArriveTogetherAndTheStepFlushesTheRest) {
  // Two rights in one batch: the second is waiting when the first step ends and is flushed.
  // Two rights on two lines: the second comes when the game asks again, and walks.
  const PlayRun together = Play("space\nsnap:start\nright right\nsnap:after\n");
  // Same keys and same snapshots as the first play; the line break between the two rights is the
  // one difference.
  const PlayRun apart = Play("space\nsnap:start\nright\nright\nsnap:after\n");
  const Snapshot start = LoadSnapshot(together.outDir, "start");
  const Snapshot one = LoadSnapshot(together.outDir, "after");
  const Snapshot two = LoadSnapshot(apart.outDir, "after");
  // A step to the right moves the view by one column, so ViewX counts the steps taken: one when
  // the second key was flushed, two when it came later.
  EXPECT_EQ(one.Number("ViewX"), start.Number("ViewX") + 1);
  EXPECT_EQ(two.Number("ViewX"), start.Number("ViewX") + 2);
  // A step is eight slid views and the main loop's own redraw.
  EXPECT_EQ(one.Number("draws"), start.Number("draws") + 9);
  // Two steps of nine draws each, so 18 in all.
  EXPECT_EQ(two.Number("draws"), start.Number("draws") + 18);
  // The virtual clock moves only while the game waits for a retrace, the same for each step,
  // and each wait ends on a frame boundary of the 70 Hz display.
  EXPECT_GT(one.Number("frames"), start.Number("frames"));
  // Compares differences from the start snapshot, because start-up has used frames of its own.
  EXPECT_EQ(two.Number("frames") - start.Number("frames"),
            2 * (one.Number("frames") - start.Number("frames")));
  // 70 frames make 1000 ms. The tolerance of a microsecond allows for the rounding of the written
  // time.
  EXPECT_NEAR(two.Real("time_ms"), two.Number("frames") * 1000.0 / 70, 0.001);
}

TEST(ReplayProgram, QuitEndsWithTheCreditsPageAsTheEndSnapshotAndStatus0) {
  const ProcessRun run =
      PlayProcess("space\nesc\nright\ndown\ndown\ndown\nspace\nsnap:credits\nup\nsnap:never\n");
  // A normal end by the player's choice gives status 0, though the script still had a batch left.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.stdoutText, "FONTDATA.DAT found in \n") << "the start-up console's one line";
  EXPECT_EQ(run.stderrText, "");
  // The end snapshot shows the credits page as it stood when the program ended, before the
  // console came back; the batch after the ending key was never taken.
  EXPECT_EQ(Listing(run.outDir),
            (std::vector<std::string>{"credits.json", "credits.png", "end.json", "end.png"}));
  const Snapshot end = LoadSnapshot(run.outDir, "end");
  EXPECT_EQ(end.String("mode"), "graphics");
  // No view was drawn between the credits snapshot and the end, so the key that ended the program
  // changed nothing on the screen. The picture comparison below confirms it byte for byte.
  EXPECT_EQ(end.Number("draws"), LoadSnapshot(run.outDir, "credits").Number("draws"));
  EXPECT_EQ(ReadWholeFile(run.outDir + "/end.png"), ReadWholeFile(run.outDir + "/credits.png"));
}

}  // namespace

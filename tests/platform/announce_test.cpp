// The announcement stream's way to the host: one trimmed line of UTF-8 with its kind, nothing for
// blank text, no host without a listener disturbed, no clock moved, and the error report heard.
#include <string>
#include <vector>

#include "platform/announce.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/program_end.h"
#include "platform/runtime_fixture.h"
#include "platform/text_output.h"
#include "platform/timing.h"

namespace {

// Checks what a listener on the host hears when Announce, AnnounceCursor or a numbered error puts
// out text. SetUp adds the listener after the base set-up, and it appends each message to heard_.
// The tests then compare heard_ with the messages they expect, or check that it stayed empty.
class AnnounceTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    host_.ListenToAnnouncements([this](int64_t, std::string_view text, AnnounceKind kind) {
      // The "> " mark lets one list of strings show both the text and the kind of each message.
      heard_.push_back((kind == AnnounceKind::kCursorItem ? "> " : "") + std::string(text));
    });
  }
  std::vector<std::string> heard_;
};

TEST_F(AnnounceTest, TheHostHearsOneTrimmedLineOfUtf8) {
  // Each control character turns into one blank, so "\r\t" gives two. Bytes above 0x7F become two
  // UTF-8 bytes: E9 comes out as C3 A9.
  const struct {
    std::string text;
    bool cursor;
    std::vector<std::string> heard;
  } cases[] = {
      {"Talk", false, {"Talk"}},
      {"Talk", true, {"> Talk"}},
      {"  This is Build 3.0 of Glimmerbrand. I added Pixel  ",
       false,
       {"This is Build 3.0 of Glimmerbrand. I added Pixel"}},
      {"Hit Points: 30/ 30", false, {"Hit Points: 30/ 30"}},  // inner blanks stay
      {"", false, {}},
      {"     ", true, {}},
      {"two\nrows\r\tand a tab", false, {"two rows  and a tab"}},
      {"\n", false, {}},  // a lone line feed is a blank
      {"caf\xE9 \xFF", false, {"caf\xC3\xA9 \xC3\xBF"}},
      {std::string("a\0b", 3), false, {"a b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Emptied for each case, so blank text must leave the list empty.
    heard_.clear();
    c.cursor ? AnnounceCursor(c.text) : Announce(c.text);
    EXPECT_EQ(heard_, c.heard);
  }
}

TEST_F(AnnounceTest, AnnouncingMovesNoClockAndShowsNothing) {
  const int64_t before = ElapsedNanos();
  const Frame screen = Screen;
  for (int i = 0; i < 1000; ++i) Announce("Welcome To Glimmerbrand--Build 3.0!");
  EXPECT_EQ(ElapsedNanos(), before);
  EXPECT_TRUE(Screen == screen);
  EXPECT_EQ(ConsoleLog(), "");
  EXPECT_EQ(heard_.size(), 1000u);
}

TEST_F(AnnounceTest, AHostWithoutAListenerIgnoresAnnouncements) {
  // The fixture's own host keeps its listener, so heard_ would show a message that still went
  // there.
  HeadlessHost quiet{nullptr};
  SetHost(&quiet);
  Announce("nobody hears this");
  AnnounceCursor("nor this");
  EXPECT_EQ(quiet.ConsoleText(), "");
  EXPECT_TRUE(heard_.empty());
}

TEST_F(AnnounceTest, TheNumberedErrorReportIsHeardAsItIsShown) {
  OnErrorReport = [](const std::string&, const std::string&) {};
  SetScreenMode(DisplayMode::Graphics);
  EXPECT_THROW(FatalError(53), ProgramExit);
  // Taken off before the assertions, since a failing ASSERT_EQ leaves the test at once.
  OnErrorReport = nullptr;
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_TRUE(heard_[0].starts_with("File not found in module ANNOUNCE at address ")) << heard_[0];
  // Nine characters of address follow the fixed text; their value is not checked.
  EXPECT_EQ(heard_[0].size(),
            std::string("File not found in module ANNOUNCE at address ").size() + 9);
}

}  // namespace

// Field-by-field reading of sequential text files: where fields end, how numbers and strings
// convert, and the errors of reading past the end or on a bad channel.
#include <vector>

#include "platform/file_fixture.h"
#include "platform/files.h"
#include "platform/read_field.h"

using namespace std::string_literals;

namespace {

// One file and what reading it must give. The text goes to disk unchanged, so line ends, NULs and
// Ctrl-Z reach the reader as written. An empty list, as for a file of three blanks, means that
// even the first read is past the end.
struct NumberCase {
  std::string text;
  std::vector<int16_t> values;  // every field the file holds; one read more is past the end
};

// Both number suites, Boundaries and Conversion, run the same body, so a conversion case such as
// "12abc" must also leave nothing behind for a second read.
class NumberFields : public FileServicesTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberFields, ReadInOrderThenPastEnd) {
  Put("numbers.txt", GetParam().text);
  OpenInput("numbers.txt", 1);
  for (int16_t expected : GetParam().values) {
    // No case expects 12345, so a read that returns without storing anything fails the comparison,
    // even where the field should give 0.
    int16_t value = 12345;
    // -1 means the call came back without ending the program. A failure stops the test here
    // because the later fields would be compared out of step.
    ASSERT_EQ(ExitStatus([&] { ReadField(1, value); }), -1);
    EXPECT_EQ(value, expected);
  }
  int16_t extra = 0;
  // This makes the number of fields exact: the closing line end of "12\r\n7\r\n" must not count as
  // a third, empty field.
  EXPECT_EQ(ExitStatus([&] { ReadField(1, extra); }), 62) << "Input past end of file";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Boundaries, NumberFields,
    ::testing::Values(NumberCase{"5,6", {5, 6}}, NumberCase{"5 6", {5, 6}},
                      NumberCase{"5\r\n6", {5, 6}}, NumberCase{" 5 , 6 ", {5, 6}},
                      NumberCase{"12, 7", {12, 7}}, NumberCase{"12\r\n7\r\n", {12, 7}},
                      NumberCase{"5,,6", {5, 0, 6}},
                      NumberCase{"\r\n", {0}},                  // an empty line is one field
                      NumberCase{"1\r\n\r\n2", {1, 0, 2}},
                      NumberCase{"1\n2\n", {12}},               // bare line feeds join digits
                      NumberCase{"1\n\r2", {12}},  // the return after a line feed is dropped
                      NumberCase{"1\t2", {12}},
                      NumberCase{"1,\x1a" "2,3", {1}},          // Ctrl-Z ends the file
                      NumberCase{"1,2\x1a,3", {1, 2}},
                      NumberCase{"1\0"s "2,\0"s "3", {12, 3}},  // NULs are dropped
                      NumberCase{"", {}}, NumberCase{"   ", {}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Conversion, NumberFields,
    ::testing::Values(NumberCase{"12abc", {12}}, NumberCase{"abc", {0}},
                      NumberCase{"&H1F", {31}}, NumberCase{"&h1f", {31}},
                      NumberCase{"&O17", {15}}, NumberCase{"&17", {15}},
                      NumberCase{"&HFFFF", {-1}}, NumberCase{"&H", {0}},
                      NumberCase{"3.6", {4}}, NumberCase{"-3.6", {-4}},
                      NumberCase{"2.5", {3}}, NumberCase{"-2.5", {-3}},
                      NumberCase{"0.49", {0}}, NumberCase{".5", {1}},
                      NumberCase{"1E2", {100}}, NumberCase{"1d2", {100}},
                      NumberCase{"1.5e+1", {15}}, NumberCase{"25D-1", {3}},
                      NumberCase{"1E", {1}}, NumberCase{"+7", {7}}, NumberCase{"-", {0}},
                      NumberCase{"32767", {32767}}, NumberCase{"-32768", {-32768}},
                      NumberCase{"-32768.4", {-32768}}, NumberCase{"12%", {12}},
                      NumberCase{"000000000000000000000012", {12}},
                      NumberCase{"0." + std::string(5000, '0') + "9", {0}},
                      NumberCase{"1E-99999999999999999999999", {0}}));
// clang-format on

TEST(ConvertNumberField, OutOfRangeIsOverflow) {
  // clang-format off
  const std::vector<std::string> texts = {
      "40000", "32768", "-32769", "32767.5", "-32768.5", "&H10000", "&O200000", "1E5",
      "1" + std::string(5000, '0'), "1E99999999999999999999999", "99999999999999999999"};
  // clang-format on
  for (const std::string& text : texts) {
    // The limits apply after rounding: 32767.5 becomes 32768 and -32768.5 becomes -32769, both out
    // of range, while -32768.4 still fits as -32768. In hex the edge is &HFFFF, which gives -1;
    // &H10000 is one too many.
    EXPECT_EQ(ExitStatus([&] { ConvertNumberField(text); }), 6) << text;
  }
}

struct StringCase {
  std::string text;
  // An empty string here is a field that holds nothing, as a lone line end gives; an empty list
  // means there is no field at all.
  std::vector<std::string> values;
};

class StringFields : public FileServicesTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(StringFields, ReadInOrderThenPastEnd) {
  Put("strings.txt", GetParam().text);
  OpenInput("strings.txt", 1);
  for (const std::string& expected : GetParam().values) {
    // Several cases expect an empty string, so starting from one would hide a read that stored
    // nothing.
    std::string value = "untouched";
    ASSERT_EQ(ExitStatus([&] { ReadField(1, value); }), -1);
    EXPECT_EQ(value, expected);
  }
  std::string extra;
  // For a file holding just a pair of quotes, the first read gives the empty string and only this
  // second one is past the end.
  EXPECT_EQ(ExitStatus([&] { ReadField(1, extra); }), 62);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Strings, StringFields,
    ::testing::Values(
        StringCase{"Hello there, friend", {"Hello there", "friend"}},
        StringCase{"\"Hello there, friend\"", {"Hello there, friend"}},
        StringCase{"abc   \r\ndef", {"abc", "def"}},          // trailing blanks removed
        StringCase{"  abc  ,def", {"abc", "def"}},
        StringCase{"\r\n", {""}}, StringCase{",", {""}},
        StringCase{"a\nb\r\n", {"ab"}},                        // line feeds dropped
        StringCase{"\"a,b\nc\r\n\",d", {"a,b\nc\r\n", "d"}},   // all kept inside quotes
        StringCase{"\"abc\"  \r\nx", {"abc", "x"}},
        StringCase{"\"abc\"def", {"abc", "def"}},
        StringCase{"\"\"", {""}}, StringCase{"\"open to the end", {"open to the end"}},
        StringCase{"\tabc", {"abc"}}, StringCase{"a\0b"s, {"ab"}},
        StringCase{"x,\x1ay", {"x"}}, StringCase{"  ", {}}));
// clang-format on

TEST_F(FileServicesTest, FieldsDoNotCareAboutLinesOrKinds) {
  // The line end after the closing quote goes with the quoted field. Left unread, it would give
  // the next number read an empty field, 0 instead of -3.
  Put("mixed.txt", "7,\"two words\"\r\n-3 tail end\r\n");
  OpenInput("mixed.txt", 1);
  int16_t number = 0;
  std::string text;
  ReadField(1, number);
  EXPECT_EQ(number, 7);
  ReadField(1, text);
  EXPECT_EQ(text, "two words");
  ReadField(1, number);
  EXPECT_EQ(number, -3);
  ReadField(1, text);  // the blank ended the number; the string runs to the line end
  EXPECT_EQ(text, "tail end");
}

TEST_F(FileServicesTest, BadChannelNumbers) {
  Put("one.txt", "1");
  int16_t number = 0;
  // Channel 1 is a valid number with nothing open on it, while 0, 16 and -1 lie outside 1 to 15.
  // Both kinds give the same error, 52.
  for (int16_t channel : {int16_t{1}, int16_t{0}, int16_t{16}, int16_t{-1}}) {
    EXPECT_EQ(ExitStatus([&] { ReadField(channel, number); }), 52) << channel;
  }
  // The file exists, so the error can only come from the channel number.
  EXPECT_EQ(ExitStatus([] { OpenInput("one.txt", 16); }), 52);
  EXPECT_EQ(ExitStatus([] { OpenInput("one.txt", 0); }), 52);
}

TEST_F(FileServicesTest, ChannelsOpenAndClose) {
  Put("one.txt", "1");
  Put("two.txt", "2");
  CloseFile(1);  // nothing open: ignored
  OpenInput("one.txt", 1);
  OpenInput("two.txt", 15);
  int16_t number = 0;
  // Channel 15 is read first though it was opened last: each channel keeps its own file and
  // position.
  ReadField(15, number);
  EXPECT_EQ(number, 2);
  ReadField(1, number);
  EXPECT_EQ(number, 1);
  CloseFile(1);
  // This error ends the program inside ExitStatus, which closes the other files too, so steps
  // added below cannot count on channel 15 still being open.
  EXPECT_EQ(ExitStatus([&] { ReadField(1, number); }), 52);
  OpenInput("one.txt", 1);  // reopening starts from the first byte
  ReadField(1, number);
  EXPECT_EQ(number, 1);
  // Without a channel number the call still closes channel 1, which was reopened just above.
  CloseFile();
  EXPECT_EQ(ExitStatus([&] { ReadField(1, number); }), 52);
  EXPECT_EQ(ExitStatus([&] { ReadField(15, number); }), 52);
}

TEST_F(FileServicesTest, OpeningAnOpenChannelStopsAndClosesEverything) {
  Put("one.txt", "1");
  Put("two.txt", "2");
  OpenInput("one.txt", 1);
  OpenInput("two.txt", 2);
  // One file may be open on two channels at once, so the error is about channel 1 being taken, not
  // about two.txt being in use on channel 2.
  EXPECT_EQ(ExitStatus([] { OpenInput("two.txt", 1); }), 55) << "File already open";
  // The program ends on the error, and ending closes every file.
  int16_t number = 0;
  // Channel 2 had no part in the failed open. Were it still open, this read would return normally
  // with 2.
  EXPECT_EQ(ExitStatus([&] { ReadField(2, number); }), 52);
}

}  // namespace

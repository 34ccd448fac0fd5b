// Memory-dump files: the header is skipped whatever its first bytes say, short files stop the
// program after copying what they held, a dump too big for the buffer never reaches it, and a
// saved dump loads back byte for byte.
#include <array>
#include <filesystem>
#include <vector>

#include "platform/file_fixture.h"
#include "platform/files.h"

namespace {

// Writes memory-dump files into a scratch directory, loads and saves them, and compares the bytes
// on both sides. Dump puts a seven-byte header before the data, with the length low byte first;
// the length is given separately, so a file can claim more than it holds. LoadDumpFile reads into
// a Buffer filled with kUntouched, and Prefix and UntouchedFrom then check the copied part and the
// part that must stay as it was. Calls that must fail run inside ExitStatus.
std::string Dump(uint8_t identification, uint16_t length, std::string_view data) {
  std::string bytes = {
      static_cast<char>(identification), 0x12, 0x34, 0x56, 0x78, static_cast<char>(length & 0xFF),
      static_cast<char>(length >> 8)};
  return bytes + std::string(data);
}

std::string Pattern(size_t count) {
  std::string bytes;
  // The cast keeps the low byte. As 7 is odd, the values repeat only after 256 bytes, so data
  // copied from a wrong offset would not match.
  for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(i * 7 + 1);
  return bytes;
}

constexpr uint8_t kUntouched = 0xEE;

std::vector<uint8_t> Buffer(size_t size) { return std::vector<uint8_t>(size, kUntouched); }

std::string Prefix(const std::vector<uint8_t>& buffer, size_t count) {
  return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
}

bool UntouchedFrom(const std::vector<uint8_t>& buffer, size_t from) {
  for (size_t i = from; i < buffer.size(); ++i) {
    if (buffer[i] != kUntouched) return false;
  }
  return true;
}

TEST_F(FileServicesTest, AnyIdentificationByteLoads) {
  for (uint8_t identification : {uint8_t{0xFD}, uint8_t{0x00}, uint8_t{0xFE}}) {
    Put("pic.mdt", Dump(identification, 5, "abcde") + "trailing bytes are not read");
    std::vector<uint8_t> buffer = Buffer(40);
    LoadDumpFile("pic.mdt", buffer);
    EXPECT_EQ(Prefix(buffer, 5), "abcde");
    EXPECT_TRUE(UntouchedFrom(buffer, 5));
  }
}

TEST_F(FileServicesTest, DumpShorterThanItsLengthCopiesWhatItHolds) {
  const std::string data = Pattern(100);
  // The buffer could take the claimed 258 bytes, so only the missing data stops the load, after
  // the 100 bytes present were copied.
  Put("short.mdt", Dump(0xFD, 258, data));
  std::vector<uint8_t> buffer = Buffer(260);
  EXPECT_EQ(ExitStatus([&] { LoadDumpFile("short.mdt", buffer); }), 54) << "Bad file mode";
  EXPECT_EQ(Prefix(buffer, 100), data);
  EXPECT_TRUE(UntouchedFrom(buffer, 100));
}

TEST_F(FileServicesTest, DumpWithoutWholeHeaderIsBadFileMode) {
  // A whole header is seven bytes; at six, the high byte of the length is missing.
  for (size_t size : {0, 1, 6}) {
    Put("tiny.mdt", Dump(0xFD, 0, "").substr(0, size));
    std::vector<uint8_t> buffer = Buffer(16);
    EXPECT_EQ(ExitStatus([&] { LoadDumpFile("tiny.mdt", buffer); }), 54) << size;
    EXPECT_TRUE(UntouchedFrom(buffer, 0));
  }
}

TEST_F(FileServicesTest, DumpBiggerThanBufferStopsBeforeWriting) {
  Put("big.mdt", Dump(0xFD, 300, Pattern(300)));
  std::vector<uint8_t> buffer = Buffer(260);
  EXPECT_EQ(ExitStatus([&] { LoadDumpFile("big.mdt", buffer); }), 54);
  // Unlike a short file, an oversized one is refused before the first byte is copied.
  EXPECT_TRUE(UntouchedFrom(buffer, 0));
  // Exactly the buffer's size is fine.
  Put("fits.mdt", Dump(0xFD, 260, Pattern(260)));
  // The refused load left the buffer untouched, so it can be used again here.
  LoadDumpFile("fits.mdt", buffer);
  EXPECT_EQ(Prefix(buffer, 260), Pattern(260));
}

TEST_F(FileServicesTest, SavedDumpHasHeaderAndLoadsBack) {
  const std::string data = Pattern(300);
  const std::vector<uint8_t> source(data.begin(), data.end());
  // The old file is longer than the new 307 bytes, so a save that did not cut it off would leave
  // some of the x's behind.
  Put("PIC.MDT", std::string(2000, 'x'));  // replaced, matched without regard to case
  SaveDumpFile("pic.mdt", source);
  const std::string header = {'\xFD', 0, 0, 0, 0, 0x2C, 0x01};  // 300 = 0x012C
  EXPECT_EQ(ReadWholeFile(dir_ + "/PIC.MDT"), header + data);
  std::vector<uint8_t> buffer = Buffer(300);
  LoadDumpFile("pic.mdt", buffer);
  EXPECT_EQ(buffer, source);
}

TEST_F(FileServicesTest, EmptyDumpRoundTrips) {
  SaveDumpFile("empty.pal", {});
  // The count of 7 is needed, because a plain literal would end at its first zero byte.
  EXPECT_EQ(ReadWholeFile(dir_ + "/empty.pal"), std::string("\xFD\0\0\0\0\0\0", 7));
  std::vector<uint8_t> buffer = Buffer(4);
  LoadDumpFile("empty.pal", buffer);
  EXPECT_TRUE(UntouchedFrom(buffer, 0));
}

TEST_F(FileServicesTest, SaveDumpFailures) {
  const std::array<uint8_t, 3> data = {1, 2, 3};
  EXPECT_EQ(ExitStatus([&] { SaveDumpFile("nowhere\\pic.mdt", data); }), 76);
  // The failed save must not create the missing directory.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/nowhere"));
  std::filesystem::create_directory(dir_ + "/tiles");
  // The name differs from the directory in case only and must still be matched to it.
  EXPECT_EQ(ExitStatus([&] { SaveDumpFile("TILES", data); }), 75) << "a directory";
  EXPECT_EQ(ExitStatus([&] { SaveDumpFile("pic*.mdt", data); }), 64);
  // One byte more than the 16-bit length word can express, which ends at 65535.
  const std::vector<uint8_t> tooLong(65536);
  EXPECT_EQ(ExitStatus([&] { SaveDumpFile("huge.mdt", tooLong); }), 5) << "no length word for it";
}

TEST_F(FileServicesTest, SaveDumpThatCannotBeWrittenIsDiskFull) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this host";
  const std::array<uint8_t, 3> data = {1, 2, 3};
  // A name from the root is a host path; every write to /dev/full fails for want of space.
  EXPECT_EQ(ExitStatus([&] { SaveDumpFile("/dev/full", data); }), 61) << "Disk full";
}

TEST_F(FileServicesTest, LoadDumpOfMissingFile) {
  std::vector<uint8_t> buffer = Buffer(8);
  // A missing file in an existing directory gives 53, a missing directory on the way gives 76.
  EXPECT_EQ(ExitStatus([&] { LoadDumpFile("none.mdt", buffer); }), 53);
  EXPECT_EQ(ExitStatus([&] { LoadDumpFile("tiles\\none.mdt", buffer); }), 76);
}

}  // namespace

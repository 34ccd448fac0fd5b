// The data fingerprint and its SHA-256: the digest's published test vectors, and which changes
// to a data folder change the fingerprint and which do not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/data_fingerprint.h"
#include "app/sha256.h"
#include "support/test_support.h"

namespace {

// The high four bits come first and each byte always gives two lower-case digits, so 10 becomes
// "0a" and a 32-byte digest becomes 64 characters, the form the expected strings are written in.
std::string Hex(const std::array<uint8_t, 32>& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const uint8_t byte : digest) text += {kHex[byte >> 4], kHex[byte & 15]};
  return text;
}

TEST(DataFingerprint, Sha256GivesThePublishedDigests) {
  struct Case {
    std::string message;
    const char* digest;
  };
  // The long message is 1000000 = 15625 * 64 bytes, so it ends exactly on a block boundary and its
  // padding needs a block of its own.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    // The trace is cut to 20 characters, or a failure would print the million-letter message.
    SCOPED_TRACE(c.message.substr(0, 20));
    Sha256 whole;
    whole.Update(c.message);
    EXPECT_EQ(Hex(whole.Finish()), c.digest);
    // Fed in uneven pieces, the same digest.
    Sha256 pieces;
    // Seven does not divide the 64-byte block, so pieces straddle block ends: the tenth covers
    // bytes 63 to 69.
    for (size_t at = 0; at < c.message.size(); at += 7) pieces.Update(c.message.substr(at, 7));
    EXPECT_EQ(Hex(pieces.Finish()), c.digest);
  }
}

TEST(DataFingerprint, OnlyTheGamesFilesAndTheirBytesCount) {
  namespace fs = std::filesystem;
  const std::string original = DataFingerprint(GLIMMER_DATA_DIR);
  EXPECT_TRUE(IsFingerprint(original)) << original;
  // `change` is a plain function pointer, so the lambdas below can capture nothing and work only
  // on the folder passed to them.
  struct Case {
    const char* what;
    void (*change)(const fs::path& dir);
    bool same;
  };
  const Case cases[] = {
      {"a copy", [](const fs::path&) {}, true},
      {"a note beside the data", [](const fs::path& d) { WriteWholeFile(d / "README.txt", "x"); },
       true},
      {"a folder the game does not read",
       [](const fs::path& d) {
         fs::create_directory(d / "music");
         WriteWholeFile(d / "music" / "theme.dat", "x");
       },
       true},
      {"names in another letter case",
       [](const fs::path& d) {
         fs::rename(d / "maps", d / "MAPS");
         fs::rename(d / "MAPS" / "town1.map", d / "MAPS" / "Town1.MAP");
       },
       true},
      {"one byte of a map",
       [](const fs::path& d) {
         std::string bytes = ReadWholeFile(d / "maps" / "town1.map");
         // Flipping the lowest bit always gives a different byte and keeps the file's size, so
         // only the content can move the fingerprint.
         bytes[bytes.size() / 2] ^= 1;
         WriteWholeFile(d / "maps" / "town1.map", bytes);
       },
       false},
      {"a tile renamed",
       [](const fs::path& d) { fs::rename(d / "tiles" / "tree1.mdt", d / "tiles" / "tree2.mdt"); },
       false},
      {"a tile more",
       [](const fs::path& d) { fs::copy(d / "tiles" / "tree1.mdt", d / "tiles" / "tree9.mdt"); },
       false},
      {"the palette gone", [](const fs::path& d) { fs::remove(d / "nmedia.pal"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fs::path(MakeScratchDir("fingerprint")) / "data";
    // Every case starts from its own copy, so changes do not add up. The copy has no overwrite
    // option and throws on files left over, so MakeScratchDir must hand back a folder without
    // them.
    fs::copy(GLIMMER_DATA_DIR, dir, fs::copy_options::recursive);
    c.change(dir);
    EXPECT_EQ(DataFingerprint(dir.string()) == original, c.same);
  }
  EXPECT_FALSE(IsFingerprint("0123456789AB")) << "upper case is not the form written";
  // Eleven digits, one short of the twelve a fingerprint has.
  EXPECT_FALSE(IsFingerprint("0123456789a"));
}

}  // namespace

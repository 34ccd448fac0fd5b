// Play links: made from a script and read back, refused in one sentence when malformed or made
// on other data, and played by the runner to the same hash as the script they came from.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "app/data_fingerprint.h"
#include "app/play_link.h"
#include "support/child_process.h"
#include "support/test_support.h"

namespace {

// Twelve lower-case hex digits, the form DecodePlayLink accepts. It belongs to no data folder, so
// the test that runs the runner takes its fingerprint from DataFingerprint instead.
constexpr const char* kFingerprint = "0123456789ab";

// The payload of a link made by hand: raw deflate of `play` with `extra` bytes after it.
std::string HandMadeLink(const std::string& play, const std::string& extra) {
  // deflate is called just once below, so the buffer must hold the whole stream: compressBound's
  // worst case and 64 bytes to spare.
  std::string packed(compressBound(play.size()) + 64, '\0');
  z_stream stream{};
  // The negative window size asks zlib for raw deflate with a 32 KiB window, with no zlib header
  // or checksum around it.
  deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(play.data()));
  stream.avail_in = static_cast<uInt>(play.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  deflate(&stream, Z_FINISH);
  // Cut to the bytes written, so that `extra` follows the end of the stream directly and not a run
  // of zeros.
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return std::string("#play=1.") + kFingerprint + "." + Base64Url(packed + extra);
}

TEST(PlayLink, Base64UrlRoundTripsEveryLength) {
  std::string bytes;
  // `n` is also the length under test, as one byte is added at the end of each round. Lengths 0 to
  // 69 meet every remainder of division by three, where base64 text ends differently.
  for (int n = 0; n < 70; ++n) {
    SCOPED_TRACE(n);
    std::string back;
    ASSERT_TRUE(FromBase64Url(Base64Url(bytes), back));
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(Base64Url(bytes).find_first_of("+/="), std::string::npos);
    // The bytes run 200, 237, 18 and so on, wrapping at 256. As 37 is odd, none repeats within the
    // test, and values above 127 are covered too.
    bytes += static_cast<char>(n * 37 + 200);
  }
}

TEST(PlayLink, AScriptsKeyLinesRoundTripWithoutItsComments) {
  // The script mixes comments, a blank line, a CRLF ending and uneven spaces. Decoding gives
  // single spaces and plain newlines: "  up   down " comes back as "up down".
  const std::string script = "# a heading\n\nidle:3 enter\r\n  up   down \n# more\nsnap:x esc\n";
  const std::string link = MakePlayLink(script, kFingerprint);
  EXPECT_EQ(link.rfind("#play=1.0123456789ab.", 0), 0u) << link;
  EXPECT_TRUE(IsPlayLink(link));
  EXPECT_TRUE(IsPlayLink("  https://example.org/glimmerbrand/" + link + "\n"));
  EXPECT_FALSE(IsPlayLink(script));
  EXPECT_FALSE(IsPlayLink("#play=1.x\nup\n")) << "a script with such a comment stays a script";
  const DecodedPlayLink decoded = DecodePlayLink("https://example.org/" + link);
  EXPECT_EQ(decoded.problem, "");
  EXPECT_EQ(decoded.fingerprint, kFingerprint);
  EXPECT_EQ(decoded.script, "idle:3 enter\nup down\nsnap:x esc\n");
}

TEST(PlayLink, AMalformedLinkIsOneSentence) {
  const std::string good = MakePlayLink("idle:3 enter\nup\n", kFingerprint);
  // The base64url alphabet has no dot, so the last dot is where the payload starts. The cases
  // below join this good payload to a bad head, so that just one part is wrong.
  const std::string payload = good.substr(good.rfind('.') + 1);
  // Far more keys than a play could hold, in a payload of a few kilobytes.
  const std::string bomb = HandMadeLink(std::string(kMaxLinkPlayBytes + 1, '\n'), "");
  struct Case {
    std::string what, link, problem;
  };
  // Each link is built to fail for one reason. "AAAAA" is four characters, which give three bytes,
  // and a fifth whose six bits make no byte. "____" decodes to three bytes of 255, whose first
  // bits name a block type deflate reserves. The cut link loses four characters, which leaves a
  // valid base64url length, so the fault shows only on unpacking. The overlong payload is the
  // limit plus four for the same reason.
  const Case cases[] = {
      {"no version", "#play=", "the play link is not of the form #play=1.FINGERPRINT.PLAY"},
      {"a word for a version", "#play=one.0123456789ab.AAAA",
       "the play link is not of the form #play=1.FINGERPRINT.PLAY"},
      {"another version", "#play=2.0123456789ab." + payload,
       "the play link is of version 2; this program reads version 1 links"},
      {"a short fingerprint", "#play=1.0123456789a." + payload,
       "the play link's data fingerprint is not 12 hex digits"},
      {"no payload part", "#play=1.0123456789ab",
       "the play link's data fingerprint is not 12 hex digits"},
      {"a character outside base64url", "#play=1.0123456789ab." + payload + "+",
       "the play link's play is not base64url text"},
      {"padding",
       "#play=1.0123456789ab." + payload + "==", "the play link's play is not base64url text"},
      {"a length no bytes give", "#play=1.0123456789ab.AAAAA",
       "the play link's play is not base64url text"},
      {"an empty play", "#play=1.0123456789ab.",
       "the play link is damaged: the play in it is cut short"},
      {"cut deflate", good.substr(0, good.size() - 4),
       "the play link is damaged: the play in it is cut short"},
      {"not deflate", "#play=1.0123456789ab.____",
       "the play link is damaged: the play in it is not deflate data"},
      {"bytes after the end", HandMadeLink("up\n", "junk"),
       "the play link is damaged: the play in it has bytes after its end"},
      {"unpacking too far", bomb,
       "the play link is damaged: the play unpacks to more than 4194304 bytes"},
      {"a payload too long", "#play=1.0123456789ab." + std::string(kMaxLinkPayloadChars + 4, 'A'),
       "the play link is longer than 1048576 characters"},
  };
  // A link this small is far below the limit on payload characters, so the bomb can be refused
  // only for what it unpacks to.
  EXPECT_LT(bomb.size(), 10000u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedPlayLink decoded = DecodePlayLink(c.link);
    EXPECT_EQ(decoded.problem, c.problem);
    // A refused link leaves the script and the fingerprint empty, so a caller never gets half a
    // play along with a problem.
    EXPECT_EQ(decoded.script, "");
    EXPECT_EQ(decoded.fingerprint, "");
  }
  // The same helper without extra bytes must decode, which shows that the "junk" case fails for
  // its added bytes and not for how the helper packs.
  EXPECT_EQ(DecodePlayLink(HandMadeLink("up\n", "")).problem, "") << "the hand-made link is good";
}

// Keeps the output from the last "frame hash: " on, so console text before it is not compared.
// Without that label, substr throws and the test fails.
std::string HashOf(const ChildRun& run) {
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out.substr(run.out.rfind("frame hash: "));
}

TEST(PlayLink, TheRunnerPlaysALinkAsTheScriptItCameFrom) {
  const std::string dir = MakeScratchDir("play-link");
  const std::string walk = GLIMMER_SOURCE_DIR "/tests/play/island_walk.txt";
  const ChildRun made = RunChild(GLIMMER_REPLAY, {"--data", GLIMMER_DATA_DIR, "--link", walk});
  ASSERT_EQ(made.status, 0) << made.err;
  // Drops the newline that --link prints after the link, so the link can be passed as an argument
  // or placed inside a longer line.
  const std::string link = made.out.substr(0, made.out.size() - 1);
  EXPECT_EQ(made.out, MakePlayLink(ReadWholeFile(walk), DataFingerprint(GLIMMER_DATA_DIR)) + "\n");
  std::cout << "the island walk's link: " << link.size() << " characters\n";
  WriteWholeFile(dir + "/link.txt", "https://example.org/glimmerbrand/" + link + "\n");
  auto play = [&](const std::string& from) {
    // `from` is the runner's script argument: a script's path, a link itself or the path of a file
    // holding a link.
    return RunChild(GLIMMER_REPLAY, {"--data", GLIMMER_DATA_DIR, "--hash", "--out", dir, from});
  };
  const std::string scriptHash = HashOf(play(walk));
  EXPECT_EQ(HashOf(play(link)), scriptHash);
  EXPECT_EQ(HashOf(play(dir + "/link.txt")), scriptHash);

  // On data that differs by one byte the link is refused before anything is played.
  const std::string other = dir + "/other";
  std::filesystem::copy(GLIMMER_DATA_DIR, other, std::filesystem::copy_options::recursive);
  // The byte is added to the copy only; the original folder must stay as it was, since its
  // fingerprint is computed again for the message expected below.
  WriteWholeFile(other + "/diag.dat", ReadWholeFile(other + "/diag.dat") + "x");
  const ChildRun refused =
      RunChild(GLIMMER_REPLAY, {"--data", other, "--out", dir + "/refused", link});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "glimmerbrand-replay: this play was made on other data (fingerprint " +
                             DataFingerprint(GLIMMER_DATA_DIR) +
                             ") than the data here (fingerprint " + DataFingerprint(other) +
                             "), so it would not replay the same game\n");
  EXPECT_FALSE(std::filesystem::exists(dir + "/refused/final.png"));
  // A link is never a path: one that names no file is still read as a link.
  const ChildRun bad = RunChild(GLIMMER_REPLAY, {"--data", GLIMMER_DATA_DIR, "--out", dir,
                                                 "/nowhere/#play=1.0123456789ab.AAAAA"});
  // The payload has a length no bytes give, so this message can come only from decoding the
  // argument as a link; a missing script would be reported as "no such file".
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "glimmerbrand-replay: the play link's play is not base64url text\n");
}

}  // namespace

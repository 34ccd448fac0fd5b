// A play as a link: "#play=1.FINGERPRINT.PAYLOAD", to put after the page's address or to give
// the runner and the window in place of a script. 1 is the format's version, FINGERPRINT the
// data's (app/data_fingerprint.h), PAYLOAD the play's key lines (comments dropped) as raw
// deflate (RFC 1951) in unpadded base64url (RFC 4648), the form a browser's
// DecompressionStream('deflate-raw') and atob read back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr int kPlayLinkVersion = 1;
// Bounds on what a link may cost to read: its payload's characters and the play it unpacks to.
// A two-minute play is a few hundred characters and about twenty kilobytes.
constexpr size_t kMaxLinkPayloadChars = size_t{1} << 20;
constexpr size_t kMaxLinkPlayBytes = size_t{4} << 20;

// `bytes` in unpadded base64url.
std::string Base64Url(std::string_view bytes);
// Appends the bytes of unpadded base64url `text` to `bytes`; false for a character outside the
// alphabet or a length no byte count gives.
bool FromBase64Url(std::string_view text, std::string& bytes);
// The script's lines that hold tokens, each ending in "\n": comments, blank lines and '\r' go.
std::string KeyLinesOnly(std::string_view script);
// The link of `script` played on the data with `fingerprint`.
std::string MakePlayLink(std::string_view script, std::string_view fingerprint);
// True when `text` is a link rather than a script: one line (surrounding blanks aside) holding
// "#play=", with or without the page's address before it. A script's line starting "#" is a
// comment, so no script reads as a link.
bool IsPlayLink(std::string_view text);

struct DecodedPlayLink {
  std::string fingerprint;  // the data it was made on
  std::string script;       // the key lines
  std::string problem;      // empty when decoded; else one sentence on what is wrong
};
// Decodes a link (IsPlayLink), within the bounds above; never more work than they allow.
DecodedPlayLink DecodePlayLink(std::string_view text);
// Decodes a link and checks it was made on the data in `dataDir`; a link made on other data is
// refused (OtherDataProblem).
DecodedPlayLink DecodePlayLinkFor(std::string_view text, const std::string& dataDir);
// The sentence for a link made on other data than `dataFingerprint`.
std::string OtherDataProblem(std::string_view linkFingerprint, std::string_view dataFingerprint);

// Making and reading play links: zlib's raw deflate and a base64url of its own (zlib has none).
#include "app/play_link.h"

#include <zlib.h>

#include <array>
#include <cstdint>

#include "app/data_fingerprint.h"
#include "app/key_script.h"
#include "platform/kit/text_lines.h"

namespace {

// Packs a key script into a link and unpacks it again. Making one keeps only the key lines,
// deflates them and writes the result as URL text; decoding goes the other way, after checking the
// version, the fingerprint's form and the payload's length in that order. Decoding failures travel
// as sentences in `problem`, and the first one found leaves the script empty.
constexpr std::string_view kMarker = "#play=";
// A character's position is its six-bit value, and both directions read this one table, so
// reordering it would break links already made.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

std::string Base64Url(std::string_view bytes) {
  std::string text;
  uint32_t bits = 0;
  int held = 0;
  for (const char c : bytes) {
    // The cast keeps a byte above 127 from being sign-extended over bits still held. Bits shifted
    // out at the top were already written, as at most 12 are pending at a time.
    bits = bits << 8 | static_cast<uint8_t>(c);
    held += 8;
    while (held >= 6) {
      held -= 6;
      text += kAlphabet[(bits >> held) & 63];
    }
  }
  // Leftover bits are padded with zeros on the right: the byte 77 gives 19 (T), then its last two
  // bits 01 become 010000, which is 16 (Q), so the text is TQ.
  if (held > 0) text += kAlphabet[(bits << (6 - held)) & 63];
  return text;
}

bool FromBase64Url(std::string_view text, std::string& bytes) {
  std::array<int, 256> value{};
  value.fill(-1);
  for (int i = 0; i < 64; ++i) value[static_cast<uint8_t>(kAlphabet[i])] = i;
  // One character over a multiple of four holds six bits, too few for a byte; two or three over
  // stand for one or two bytes.
  if (text.size() % 4 == 1) return false;
  uint32_t bits = 0;
  int held = 0;
  for (const char c : text) {
    const int v = value[static_cast<uint8_t>(c)];
    if (v < 0) return false;
    bits = bits << 6 | static_cast<uint32_t>(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes += static_cast<char>((bits >> held) & 255);
    }
  }
  return true;
}

namespace {

std::string RawDeflate(std::string_view bytes) {
  z_stream stream{};
  // The negative window size asks for raw deflate, without zlib's header and checksum; RawInflate
  // has to pass the same value.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  // With deflateBound's worst-case size as the buffer, a single Z_FINISH call can take the whole
  // input and end the stream.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Inflates raw deflate `packed` into `bytes`, at most kMaxLinkPlayBytes; empty when whole, else
// what is wrong with it.
std::string RawInflate(std::string_view packed, std::string& bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) return "the play could not be unpacked";
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  std::array<char, 16384> chunk;
  int status = Z_OK;
  // The size is tested between chunks, so the output passes the limit by at most one chunk before
  // the loop stops and the play is refused.
  while (status == Z_OK && bytes.size() <= kMaxLinkPlayBytes) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = chunk.size();
    status = inflate(&stream, Z_NO_FLUSH);
    bytes.append(chunk.data(), chunk.size() - stream.avail_out);
  }
  const uInt left = stream.avail_in;
  inflateEnd(&stream);
  if (bytes.size() > kMaxLinkPlayBytes) {
    return "the play unpacks to more than " + std::to_string(kMaxLinkPlayBytes) + " bytes";
  }
  // Each call gets a fresh output chunk, so Z_BUF_ERROR here means the input ran out before the
  // stream's end.
  if (status == Z_BUF_ERROR) return "the play in it is cut short";
  if (status != Z_STREAM_END) return "the play in it is not deflate data";
  if (left != 0) return "the play in it has bytes after its end";
  return "";
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string KeyLinesOnly(std::string_view script) {
  std::string lines;
  while (!script.empty()) {
    const std::string_view line = TakeLine(script);
    const std::optional<ScriptBatch> batch = LineBatch(line);
    if (!batch) continue;
    for (size_t i = 0; i < batch->size(); ++i) lines += (i ? " " : "") + (*batch)[i];
    lines += '\n';
  }
  return lines;
}

std::string MakePlayLink(std::string_view script, std::string_view fingerprint) {
  return std::string(kMarker) + std::to_string(kPlayLinkVersion) + "." + std::string(fingerprint) +
         "." + Base64Url(RawDeflate(KeyLinesOnly(script)));
}

bool IsPlayLink(std::string_view text) {
  // Trimming comes first so that a line break pasted after the link does not count as a second
  // line.
  text = Trimmed(text);
  return text.find('\n') == std::string_view::npos && text.find(kMarker) != std::string_view::npos;
}

DecodedPlayLink DecodePlayLink(std::string_view text) {
  DecodedPlayLink link;
  text = Trimmed(text);
  // The marker's position is used as found, so the text must already have passed IsPlayLink.
  // Whatever stands before the marker is dropped with it.
  text.remove_prefix(text.find(kMarker) + kMarker.size());
  const size_t dot = text.find('.');
  const std::string_view version = text.substr(0, dot);
  const bool number = !version.empty() && version.size() < 6 &&
                      version.find_first_not_of("0123456789") == std::string_view::npos;
  if (dot == std::string_view::npos || !number) {
    link.problem = "the play link is not of the form #play=1.FINGERPRINT.PLAY";
    return link;
  }
  if (version != std::to_string(kPlayLinkVersion)) {
    link.problem = "the play link is of version " + std::string(version) +
                   "; this program reads version " + std::to_string(kPlayLinkVersion) + " links";
    return link;
  }
  text.remove_prefix(dot + 1);
  const size_t secondDot = text.find('.');
  if (secondDot == std::string_view::npos || !IsFingerprint(text.substr(0, secondDot))) {
    link.problem = "the play link's data fingerprint is not 12 hex digits";
    return link;
  }
  const std::string_view payload = text.substr(secondDot + 1);
  std::string packed;
  // The length is tested before any decoding: 1048576 characters can give at most 786432 packed
  // bytes.
  if (payload.size() > kMaxLinkPayloadChars) {
    link.problem =
        "the play link is longer than " + std::to_string(kMaxLinkPayloadChars) + " characters";
  } else if (!FromBase64Url(payload, packed)) {
    link.problem = "the play link's play is not base64url text";
  } else if (std::string problem = RawInflate(packed, link.script); !problem.empty()) {
    link.problem = "the play link is damaged: " + problem;
  }
  if (link.problem.empty()) link.fingerprint = std::string(text.substr(0, secondDot));
  // Inflating may have filled part of the script before it failed, and a partial play must not
  // reach the caller.
  if (!link.problem.empty()) link.script.clear();
  return link;
}

DecodedPlayLink DecodePlayLinkFor(std::string_view text, const std::string& dataDir) {
  DecodedPlayLink link = DecodePlayLink(text);
  if (!link.problem.empty()) return link;
  // A refusal here clears the script but keeps the link's fingerprint, unlike a decoding failure,
  // which leaves both empty.
  if (const std::string here = DataFingerprint(dataDir); link.fingerprint != here) {
    link.problem = OtherDataProblem(link.fingerprint, here);
    link.script.clear();
  }
  return link;
}

std::string OtherDataProblem(std::string_view linkFingerprint, std::string_view dataFingerprint) {
  return "this play was made on other data (fingerprint " + std::string(linkFingerprint) +
         ") than the data here (fingerprint " + std::string(dataFingerprint) +
         "), so it would not replay the same game";
}

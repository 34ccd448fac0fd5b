// The play link's reader over arbitrary text: it ends within its bounds with either a play or
// one sentence, and a play the runner would take makes a link that reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/play_link.h"
#include "app/runner/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const DecodedPlayLink link =
      DecodePlayLink(text.find("#play=") == std::string::npos ? "#play=" + text : text);
  if (link.problem.empty() == link.fingerprint.empty()) std::abort();
  if (link.problem.find('\n') != std::string::npos) std::abort();
  if (link.script.size() > kMaxLinkPlayBytes) std::abort();
  if (link.problem.empty() && ScriptError(link.script).empty()) {
    // A play the runner would take, linked again, comes back whole.
    const std::string keys = KeyLinesOnly(link.script);
    const DecodedPlayLink again = DecodePlayLink(MakePlayLink(keys, link.fingerprint));
    if (!again.problem.empty() || again.script != keys) std::abort();
  }
  return 0;
}

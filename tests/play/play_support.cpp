// Scripted plays for the tests: in-process runs through RunReplay, runs of the
// glimmerbrand-replay program, and reading back the snapshots they write.
#include "play/play_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/runner/replay.h"
#include "support/child_process.h"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

// The runner writes console bytes as the characters of the same numbers (Latin-1); this gives the
// bytes back. False for a character above U+00FF, which the runner never writes.
bool Latin1Bytes(const std::string& utf8, std::string& bytes) {
  // The caller's string is appended to below, so old content has to go first.
  bytes.clear();
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      bytes += utf8[i];
    } else if ((lead == 0xc2 || lead == 0xc3) && i + 1 < utf8.size()) {
      // A two-byte character carries the top two bits in its lead byte and six in the next: c3 a9
      // becomes c0 | 29 = e9. The increment steps over the second byte.
      bytes += static_cast<char>(((lead & 0x03) << 6) | (utf8[++i] & 0x3f));
    } else {
      // A lead byte with nothing after it ends here too.
      return false;
    }
  }
  return true;
}

// The palette: triples of integers.
std::string ReadPalette(const Json& value, Snapshot& out) {
  if (!value.is_array()) return "palette is no array";
  for (const Json& entry : value) {
    if (!entry.is_array() || entry.size() != 3) return "palette entry is no triple";
    std::array<int, 3> rgb{};
    for (size_t i = 0; i < 3; ++i) {
      if (!entry[i].is_number_integer()) return "palette component is no integer";
      rgb[i] = entry[i].get<int>();
    }
    // Entries are added as they pass, so an error leaves the earlier ones in `out`; LoadSnapshot
    // discards the whole snapshot then.
    out.palette.push_back(rgb);
  }
  return "";
}

// Flattens the snapshot: nested keys joined with '.', booleans as 0/1, every number also as a
// real; of the arrays only "palette" is kept. Empty, or what is wrong.
std::string Flatten(const Json& value, const std::string& path, Snapshot& out) {
  // Compared with the full path, so only a top-level "palette" is read as one.
  if (path == "palette") return ReadPalette(value, out);
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      // A member b inside a gets the key "a.b"; the first error found ends the walk and is passed
      // up.
      if (std::string error = Flatten(member, path.empty() ? key : path + "." + key, out);
          !error.empty())
        return error;
    }
  } else if (value.is_string()) {
    if (!Latin1Bytes(value.get<std::string>(), out.strings[path])) return path + ": above U+00FF";
  } else if (value.is_boolean()) {
    out.numbers[path] = value.get<bool>() ? 1 : 0;
  } else if (value.is_number()) {
    // An integer lands in both maps, a fraction in `reals` alone, so Number fails for a key such
    // as "time_ms".
    out.reals[path] = value.get<double>();
    if (value.is_number_integer()) out.numbers[path] = value.get<int64_t>();
  }
  // Nulls and other arrays reach this point without leaving a key, so asking for one later fails
  // as missing.
  return "";
}

}  // namespace

int64_t Snapshot::Number(const std::string& key) const {
  const auto found = numbers.find(key);
  if (found != numbers.end()) return found->second;
  // The failure does not stop the test, which goes on with the 0 returned here.
  ADD_FAILURE() << "snapshot has no number \"" << key << "\"";
  return 0;
}

const std::string& Snapshot::String(const std::string& key) const {
  // Returned by reference, so it has to outlive the call.
  static const std::string kNone;
  const auto found = strings.find(key);
  if (found != strings.end()) return found->second;
  ADD_FAILURE() << "snapshot has no string \"" << key << "\"";
  return kNone;
}

double Snapshot::Real(const std::string& key) const {
  const auto found = reals.find(key);
  if (found != reals.end()) return found->second;
  ADD_FAILURE() << "snapshot has no number \"" << key << "\"";
  return 0;
}

PlayRun Play(std::string_view script, const std::string& dataDir) {
  PlayRun run;
  // Each play writes to a scratch directory made for it, which the caller finds in `outDir`.
  run.outDir = MakeScratchDir("play");
  const ReplayResult result = RunReplay(ParseScript(script), dataDir, run.outDir);
  run.status = result.status;
  run.console = result.console;
  return run;
}

ProcessRun PlayProcess(std::string_view script, const std::string& dataDir) {
  const std::string scriptPath = MakeScratchDir("script") + "/script.txt";
  WriteWholeFile(scriptPath, script);
  return PlayProcessOn(scriptPath, dataDir);
}

namespace {

// Runs the runner on the script at `scriptPath`, after `command` when it is not empty.
ProcessRun RunRunner(const std::vector<std::string>& command, const std::string& scriptPath,
                     const std::string& dataDir) {
  ProcessRun run;
  run.outDir = MakeScratchDir("play-process") + "/out";  // left for the program to create
  // The first element of `command` is the program to start, so only the rest are arguments. With
  // "prlimit" and "--as=N", prlimit is started with --as=N, then the runner's path, then the
  // runner's own arguments.
  std::vector<std::string> arguments(command.begin() + (command.empty() ? 0 : 1), command.end());
  if (!command.empty()) arguments.push_back(GLIMMER_REPLAY);
  arguments.insert(arguments.end(), {"--data", dataDir, "--out", run.outDir, scriptPath});
  const ChildRun child = RunChild(command.empty() ? GLIMMER_REPLAY : command[0], arguments);
  run.status = child.status;
  run.stdoutText = child.out;
  run.stderrText = child.err;
  run.peakRssKb = child.peakRssKb;
  return run;
}

}  // namespace

ProcessRun PlayProcessOn(const std::string& scriptPath, const std::string& dataDir) {
  return RunRunner({}, scriptPath, dataDir);
}

// The __has_feature test is nested in its own #if because a preprocessor without that macro could
// not parse the call.
bool AddressSanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

long RunnerBaselinePeakKb() {
  // The static makes the first call run the play; later calls return the same figure.
  static const long peak = PlayProcess("space\nright\n").peakRssKb;
  return peak;
}

ProcessRun PlayProcessUnder(const std::vector<std::string>& command, std::string_view script,
                            const std::string& dataDir) {
  const std::string scriptPath = MakeScratchDir("script") + "/script.txt";
  WriteWholeFile(scriptPath, script);
  return RunRunner(command, scriptPath, dataDir);
}

Snapshot LoadSnapshot(const std::string& outDir, std::string_view name) {
  const std::string path = outDir + "/" + std::string(name) + ".json";
  Snapshot snapshot;
  // Checked first so that a snapshot that was never written is reported as such and not as
  // malformed.
  if (!fs::exists(path)) {
    ADD_FAILURE() << "no snapshot " << path;
    return snapshot;
  }
  std::string error;
  // The parser throws on bad syntax; catching it here turns that into a test failure that names
  // the file.
  try {
    const Json json = Json::parse(ReadWholeFile(path));
    error = json.is_object() ? Flatten(json, "", snapshot) : "not an object";
  } catch (const Json::exception& e) {
    error = e.what();
  }
  if (!error.empty()) {
    ADD_FAILURE() << "malformed snapshot " << path << ": " << error;
    // Gives back an empty snapshot, not the half-filled one.
    return {};
  }
  return snapshot;
}

RgbImage LoadSnapshotPng(const std::string& outDir, std::string_view name) {
  return ReadPng(outDir + "/" + std::string(name) + ".png");
}

std::string CopyOfData(std::string_view tag) {
  const std::string dir = MakeScratchDir(tag);
  // The directory exists already, so the contents of data/ go straight into it; `recursive` brings
  // the subfolders along.
  fs::copy(GLIMMER_DATA_DIR, dir, fs::copy_options::recursive);
  return dir;
}

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  // The iterator below would throw on a missing directory.
  if (!fs::exists(dir)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    names.push_back(fs::relative(entry.path(), dir).string());
  }
  // Directory iteration has no fixed order, and callers compare the list with an expected one.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// A run of separators counts as one, so "1,,2" has two fields and an empty field cannot occur.
bool IsFieldSeparator(char c) { return c == ',' || c == ' ' || c == '\r' || c == '\n'; }

// Calls `visit(start, length)` for each field of `text`, in order.
template <typename Visit>
void ForEachField(std::string_view text, Visit visit) {
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsFieldSeparator(text[at])) ++at;
    // In "1, 22" the visits are (0, 1) and (3, 2): offsets into `text`, which ReplaceField needs
    // to edit in place.
    const size_t start = at;
    while (at < text.size() && !IsFieldSeparator(text[at])) ++at;
    // Separators at the end of the text leave nothing after them, and that is not a field.
    if (at > start) visit(start, at - start);
  }
}

}  // namespace

std::vector<std::string> NumberFields(std::string_view text) {
  std::vector<std::string> fields;
  ForEachField(
      text, [&](size_t start, size_t length) { fields.emplace_back(text.substr(start, length)); });
  return fields;
}

std::string ReplaceField(std::string_view text, size_t index, std::string_view value) {
  size_t seen = 0, fieldStart = 0, fieldLength = 0;
  bool found = false;
  ForEachField(text, [&](size_t start, size_t length) {
    // Counting goes on after the match, so after a full scan without one `seen` is the total for
    // the message.
    if (seen++ == index) {
      fieldStart = start;
      fieldLength = length;
      found = true;
    }
  });
  if (!found) {
    ADD_FAILURE() << "the text has no field " << index << " (" << seen << " fields)";
    return std::string(text);
  }
  std::string edited(text);
  // The value may be longer or shorter than the field. One that holds a separator adds fields and
  // shifts the numbers of those after it.
  edited.replace(fieldStart, fieldLength, value);
  return edited;
}

void EditField(const std::string& path, size_t index, std::string_view value) {
  // The file is read in full before it is written. When the field is missing, the test fails and
  // the same text is written back.
  WriteWholeFile(path, ReplaceField(ReadWholeFile(path), index, value));
}

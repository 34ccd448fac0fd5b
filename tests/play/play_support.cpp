// Scripted plays for the tests: in-process runs through RunReplay, runs of the
// glimmerbrand-replay program, and reading back the snapshots they write.
#include "play/play_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/replay.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Reads the JSON that WriteSnapshot writes: objects (nested keys joined with '.'), numbers,
// booleans, null, strings with escapes (\u00XX gives the byte XX back), and arrays, of which
// only "palette" is kept.
class SnapshotReader {
 public:
  SnapshotReader(std::string_view text, Snapshot& out) : text_(text), out_(out) {}

  // Empty when the whole text is one well-formed value; otherwise what is wrong where.
  std::string Read() {
    Value("");
    SkipBlanks();
    if (error_.empty() && at_ != text_.size()) Fail("text after the value");
    return error_;
  }

 private:
  void Fail(const std::string& what) {
    if (error_.empty()) error_ = what + " at offset " + std::to_string(at_);
  }
  bool Good() const { return error_.empty(); }
  void SkipBlanks() {
    while (at_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos)
      ++at_;
  }
  bool Take(char c) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail(std::string("expected '") + c + "'");
  }
  bool TakeWord(std::string_view word) {
    SkipBlanks();
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  void Value(const std::string& path) {
    SkipBlanks();
    if (!Good() || at_ >= text_.size()) return Fail("expected a value");
    const char c = text_[at_];
    if (c == '{') return Object(path);
    if (c == '[') return path == "palette" ? Palette() : SkipArray();
    if (c == '"') {
      std::string value = StringText();
      if (Good()) out_.strings[path] = std::move(value);
      return;
    }
    if (TakeWord("true")) return void(out_.numbers[path] = 1);
    if (TakeWord("false")) return void(out_.numbers[path] = 0);
    if (TakeWord("null")) return;
    NumberValue(path);
  }

  void Object(const std::string& path) {
    Expect('{');
    if (Take('}')) return;
    do {
      SkipBlanks();
      const std::string key = StringText();
      Expect(':');
      Value(path.empty() ? key : path + "." + key);
    } while (Good() && Take(','));
    Expect('}');
  }

  void SkipArray() {
    Expect('[');
    if (Take(']')) return;
    do Value("(array)");
    while (Good() && Take(','));
    Expect(']');
    out_.numbers.erase("(array)");
    out_.strings.erase("(array)");
    out_.reals.erase("(array)");
  }

  void Palette() {
    Expect('[');
    if (Take(']')) return;
    do {
      std::array<int, 3> entry{};
      Expect('[');
      for (int i = 0; i < 3 && Good(); ++i) {
        if (i > 0) Expect(',');
        entry[i] = static_cast<int>(Integer());
      }
      Expect(']');
      out_.palette.push_back(entry);
    } while (Good() && Take(','));
    Expect(']');
  }

  int64_t Integer() {
    SkipBlanks();
    const size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    if (at_ == start || text_[at_ - 1] == '-') {
      Fail("expected an integer");
      return 0;
    }
    return std::strtoll(std::string(text_.substr(start, at_ - start)).c_str(), nullptr, 10);
  }

  void NumberValue(const std::string& path) {
    const size_t start = at_;
    const int64_t whole = Integer();
    bool fraction = false;
    if (Good() && at_ < text_.size() && text_[at_] == '.') {
      fraction = true;
      const size_t digits = ++at_;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
      if (at_ == digits) Fail("expected digits after '.'");
    }
    if (!Good()) return;
    out_.reals[path] = std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
    if (!fraction) out_.numbers[path] = whole;
  }

  int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    Fail("bad \\u escape");
    return 0;
  }

  char Escape(char c) {
    switch (c) {
      case '"':
      case '\\':
      case '/': return c;
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      case 'b': return '\b';
      case 'f': return '\f';
      case 'u': {
        if (at_ + 4 > text_.size()) break;
        int code = 0;
        for (int i = 0; i < 4; ++i) code = code * 16 + HexDigit(text_[at_++]);
        if (code > 0xff) Fail("\\u escape above 00ff");
        return static_cast<char>(code);
      }
      default: break;
    }
    Fail("bad escape");
    return 0;
  }

  std::string StringText() {
    std::string value;
    if (!Take('"')) {
      Fail("expected a string");
      return value;
    }
    while (Good()) {
      if (at_ >= text_.size()) {
        Fail("unterminated string");
        break;
      }
      const char c = text_[at_++];
      if (c == '"') break;
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      value += c == '\\' && at_ < text_.size() ? Escape(text_[at_++]) : c;
    }
    return value;
  }

  std::string_view text_;
  Snapshot& out_;
  size_t at_ = 0;
  std::string error_;
};

// Waits for the program; one that has not ended after a minute hangs (waiting on a FIFO, say),
// fails the test and is killed, so the suite never hangs with it.
int WaitForChild(pid_t child) {
  constexpr auto kHangLimit = std::chrono::seconds(60);
  const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
  int status = 0;
  while (true) {
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the runner did not end within a minute: killed";
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return ProcessExitStatus(status);
}

}  // namespace

int64_t Snapshot::Number(const std::string& key) const {
  const auto found = numbers.find(key);
  if (found != numbers.end()) return found->second;
  ADD_FAILURE() << "snapshot has no number \"" << key << "\"";
  return 0;
}

const std::string& Snapshot::String(const std::string& key) const {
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

ProcessRun PlayProcessOn(const std::string& scriptPath, const std::string& dataDir) {
  ProcessRun run;
  const std::string work = MakeScratchDir("play-process");
  run.outDir = work + "/out";  // left for the program to create
  const std::string stdoutPath = work + "/stdout.txt";
  const std::string stderrPath = work + "/stderr.txt";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string program = GLIMMER_REPLAY;
  std::vector<std::string> arguments = {program, "--data",   dataDir,
                                        "--out", run.outDir, scriptPath};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
    run.status = -1;
    return run;
  }
  run.status = WaitForChild(child);
  run.stdoutText = ReadWholeFile(stdoutPath);
  run.stderrText = ReadWholeFile(stderrPath);
  return run;
}

Snapshot LoadSnapshot(const std::string& outDir, std::string_view name) {
  const std::string path = outDir + "/" + std::string(name) + ".json";
  Snapshot snapshot;
  if (!fs::exists(path)) {
    ADD_FAILURE() << "no snapshot " << path;
    return snapshot;
  }
  const std::string text = ReadWholeFile(path);
  if (const std::string error = SnapshotReader(text, snapshot).Read(); !error.empty()) {
    ADD_FAILURE() << "malformed snapshot " << path << ": " << error;
    return {};
  }
  return snapshot;
}

RgbImage LoadSnapshotPng(const std::string& outDir, std::string_view name) {
  return ReadPng(outDir + "/" + std::string(name) + ".png");
}

std::string CopyOfData(std::string_view tag) {
  const std::string dir = MakeScratchDir(tag);
  fs::copy(GLIMMER_DATA_DIR, dir, fs::copy_options::recursive);
  return dir;
}

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    names.push_back(fs::relative(entry.path(), dir).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

bool IsFieldSeparator(char c) { return c == ',' || c == ' ' || c == '\r' || c == '\n'; }

// Calls `visit(start, length)` for each field of `text`, in order.
template <typename Visit>
void ForEachField(std::string_view text, Visit visit) {
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsFieldSeparator(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !IsFieldSeparator(text[at])) ++at;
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
  edited.replace(fieldStart, fieldLength, value);
  return edited;
}

void EditField(const std::string& path, size_t index, std::string_view value) {
  WriteWholeFile(path, ReplaceField(ReadWholeFile(path), index, value));
}

// The mapping of the game's names ("maps\gwendor.map", "TILES\", any letter case) onto the host
// file system, from the current directory (directories.cpp), and changing that directory.
#include "platform/game_paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/directories.h"
#include "platform/error_line.h"
#include "platform/utf8_path.h"

namespace fs = std::filesystem;

namespace {

std::string Lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::vector<std::string> Components(std::string_view name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string Parent(const std::string& dir) {
  const std::string parent = Utf8Path(PathFromUtf8(dir).parent_path());
  return parent.empty() ? dir : parent;
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir.ends_with('/') ? dir + name : dir + "/" + name;  // a root ends in its separator
}

enum class Match { Found, Missing, Refused };

// Finds `name` in `dir`: the exact name when it exists, otherwise the first entry (in byte order,
// so the choice does not depend on the directory's order) that equals it without regard to case.
Match FindEntry(const std::string& dir, const std::string& name, std::string& found) {
  if (name == ".") {
    found = dir;
    return Match::Found;
  }
  if (name == "..") {
    found = Parent(dir);
    return Match::Found;
  }
  std::error_code ec;
  const std::string exact = Join(dir, name);
  if (fs::exists(PathFromUtf8(exact), ec)) {
    found = exact;
    return Match::Found;
  }
  fs::directory_iterator entries(PathFromUtf8(dir), ec);
  if (ec) return ec == std::errc::permission_denied ? Match::Refused : Match::Missing;
  const std::string wanted = Lowered(name);
  std::string best;
  for (const fs::directory_entry& entry : entries) {
    const std::string entryName = Utf8Path(entry.path().filename());
    if (Lowered(entryName) == wanted && (best.empty() || entryName < best)) best = entryName;
  }
  if (best.empty()) return Match::Missing;
  found = Join(dir, best);
  return Match::Found;
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(PathFromUtf8(path), ec);
}

// "(looked in DIR)", and before anything was found, how the game finds its data.
std::string WhereLooked() {
  std::string text = "(looked in " + EscapeNonPrintable(LookedIn()) + ")";
  if (!AnyFileFound()) text += "; the game reads its data from the directory it is started in";
  return text;
}

}  // namespace

bool IsValidGameName(std::string_view name) {
  if (name.empty()) return false;
  return name.find_first_of(std::string_view("\0*?<>|\"", 7)) == std::string_view::npos;
}

// A name that starts with a separator is looked up from the host's root directory, so tools and
// tests can also pass absolute host paths; on Windows such a path may start with its drive
// ("C:\\Users\\..."), the root name std::filesystem finds (never one on Linux).
ResolvedPath LookupGamePath(std::string_view name) {
  const std::string drive = Utf8Path(PathFromUtf8(name).root_name());
  name.remove_prefix(drive.size());
  const std::vector<std::string> parts = Components(name);
  const bool fromRoot = !name.empty() && (name.front() == '\\' || name.front() == '/');
  std::string dir = fromRoot ? drive + "/" : CurrentDirectory();
  std::string walked = fromRoot ? drive + "/" : "";  // the names taken so far, for error lines
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    if (!IsDirectory(dir)) return {PathLookup::MissingDirectory, {}, walked};
    std::string found;
    switch (FindEntry(dir, parts[i], found)) {
      case Match::Found: dir = found; break;
      case Match::Refused: return {PathLookup::AccessRefused, {}, walked.empty() ? "." : walked};
      case Match::Missing:
        if (last) return {PathLookup::MissingFile, Join(dir, parts[i]), {}};
        return {PathLookup::MissingDirectory, {}, walked + parts[i]};
    }
    walked += parts[i] + (last ? "" : "/");
  }
  return {PathLookup::Found, dir, {}};
}

std::string ExistingFilePath(std::string_view name) {
  if (!IsValidGameName(name)) FailWith(64, QuoteInput(name) + " is not a valid file name");
  ResolvedPath resolved = LookupGamePath(name);
  switch (resolved.status) {
    case PathLookup::MissingDirectory:
      FailWith(76, "no folder " + ShownName(resolved.blocked) + " " + WhereLooked());
    case PathLookup::MissingFile: FailWith(53, "file not found " + WhereLooked());
    case PathLookup::AccessRefused:
      FailWith(75, "the folder " + ShownName(resolved.blocked) + " cannot be read");
    case PathLookup::Found: break;
  }
  NoteFileFound();
  return resolved.path;
}

std::string ResolveGamePath(std::string_view name) {
  ResolvedPath resolved = LookupGamePath(name);
  return resolved.status == PathLookup::Found ? resolved.path : std::string();
}

void ChangeDirectory(std::string_view path) {
  FailurePlace place([path] { return ShownName(path); });
  if (!IsValidGameName(path)) FailWith(64, QuoteInput(path) + " is not a valid folder name");
  ResolvedPath resolved = LookupGamePath(path);
  if (resolved.status == PathLookup::AccessRefused) {
    FailWith(75, "the folder " + ShownName(resolved.blocked) + " cannot be read");
  }
  if (resolved.status != PathLookup::Found || !IsDirectory(resolved.path)) {
    FailWith(76, "no such folder " + WhereLooked());
  }
  EnterDirectory(resolved.path);
}

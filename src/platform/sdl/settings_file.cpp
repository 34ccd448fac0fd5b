// Reading and writing settings.toml with toml++: each field checked on its own against its type
// and bounds, SDL's key and button names checked by SDL itself.
#include "platform/sdl/settings_file.h"

#include <fcntl.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/error_line.h"
#include "platform/regular_file.h"

namespace {

// ReadSettingsFile asks for one byte past this.
constexpr size_t kMostBytes = 64 * 1024;  // far more than any settings file needs

// Reads the fields of one file, noting each mistake as it goes.
class FieldReader {
 public:
  // Keeps references to both arguments, so the path and the settings read must outlive the reader.
  FieldReader(const std::string& path, SettingsRead& read) : path_(path), read_(read) {}

  // Words one mistake as path, line, field, what is wrong and what is used instead. It also clears
  // `writable`, so even a mistake that changes no setting, such as an unknown name, marks the file
  // as not to be written over.
  void Problem(const toml::node& node, const std::string& field, const std::string& what,
               const std::string& fallback) {
    const auto line = static_cast<int>(node.source().begin.line);
    problems_.push_back({line, "glimmerbrand: " + EscapeNonPrintable(path_) + ":" +
                                   std::to_string(line) + ": " + field + ": " + what + "; " +
                                   fallback});
    read_.writable = false;
  }

  // The problems noted, in the file's order, into the settings read.
  void Finish() {
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Moves the texts out, so this runs once, after the last field is read; a problem noted later
    // would not reach the caller.
    for (auto& [line, text] : problems_) read_.problems.push_back(std::move(text));
  }

  // `value` comes in holding the default and changes only when the field has exactly the right
  // type; a missing field is no mistake. The other field readers here work the same way.
  void Bool(const toml::table& table, const char* table_name, const char* name, bool& value) {
    const toml::node* node = table.get(name);
    if (!node) return;
    if (const auto b = node->value_exact<bool>()) {
      value = *b;
    } else {
      Problem(*node, Field(table_name, name), "must be true or false",
              std::string("the default ") + (value ? "true" : "false") + " is used");
    }
  }

  // `zeroAllowed` lets 0 through beside the range, for fields where 0 means no fixed number. Width
  // takes 0 or 320 to 16384, so 200 is refused with "200 is not 0 or 320 to 16384".
  void Int(const toml::table& table, const char* table_name, const char* name, int& value,
           int least, int most, bool zeroAllowed) {
    const toml::node* node = table.get(name);
    if (!node) return;
    // Held in 64 bits until the bounds are checked: cast to a 32-bit int first, 4294967298 would
    // become 2 and pass as a scale. A float such as 2.0 gives no value here and gets the "whole
    // number" message.
    const std::optional<int64_t> n = node->value_exact<int64_t>();
    const std::string range =
        (zeroAllowed ? "0 or " : "") + std::to_string(least) + " to " + std::to_string(most);
    if (n && ((*n >= least && *n <= most) || (zeroAllowed && *n == 0))) {
      value = static_cast<int>(*n);
      return;
    }
    const std::string what =
        n ? std::to_string(*n) + " is not " + range : "must be a whole number, " + range;
    Problem(*node, Field(table_name, name), what,
            "the default " + std::to_string(value) + " is used");
  }

  // The match is exact, so "Square" with a capital is a mistake.
  void Aspect(const toml::table& table, bool& squarePixels) {
    const toml::node* node = table.get("aspect");
    if (!node) return;
    const std::optional<std::string> s = node->value_exact<std::string>();
    if (s && (*s == "4:3" || *s == "square")) {
      squarePixels = *s == "square";
      return;
    }
    Problem(*node, "window.aspect", "must be \"4:3\" or \"square\"",
            std::string("the default \"") + (squarePixels ? "square" : "4:3") + "\" is used");
  }

  // A list of names, each made canonical by `canonical`; `kind` says what a name names.
  template <typename Canonical>
  void NameListField(const toml::table& table, const char* table_name, const std::string& name,
                     Names& value, Canonical canonical, const char* kind) {
    const toml::node* node = table.get(name);
    if (!node) return;
    const std::string field = Field(table_name, name.c_str());
    // Worded while `value` still holds the default list, which stays in force if any name below is
    // refused.
    const std::string fallback = "the default [" + NamesText(value) + "] is used";
    const toml::array* list = node->as_array();
    if (!list)
      return Problem(*node, field, std::string("must be a list of ") + kind + " names", fallback);
    // Names gather in a list of their own, so one bad name leaves the whole default list standing
    // instead of a half-replaced one.
    Names names;
    for (const toml::node& item : *list) {
      const std::optional<std::string> text = item.value_exact<std::string>();
      // An empty result stands for both failures, an item that is no string and a name `canonical`
      // does not know; `text` tells them apart for the message.
      const std::string found = text ? canonical(*text) : std::string();
      if (found.empty()) {
        const std::string what =
            text ? "no " + std::string(kind) + " is called \"" + EscapeNonPrintable(*text) + "\""
                 : std::string("each ") + kind + " must be a name in quotes";
        // Passes the item, not the list, so that in a list spread over several lines the problem
        // points at the bad name's own line. Later names are not looked at.
        return Problem(item, field, what, fallback);
      }
      names.push_back(found);
    }
    // An empty list in the file gets here too and is kept: the input then has no key or button.
    value = std::move(names);
  }

  // Takes the name as written; the file it names is not opened here.
  void Mappings(const toml::table& table, std::string& mappings) {
    const toml::node* node = table.get("mappings");
    if (!node) return;
    if (const auto s = node->value_exact<std::string>()) {
      mappings = *s;
    } else {
      Problem(*node, "pad.mappings", "must be a file name in quotes", "none is used");
    }
  }

  // Every field of `table` not in `known` is a mistake too: most likely a misspelt one.
  void Unknown(const toml::table& table, const std::string& prefix,
               std::initializer_list<std::string_view> known) {
    // Looks at this table's own keys only, not inside nested tables.
    for (const auto& [key, node] : table) {
      bool listed = false;
      for (std::string_view k : known) listed = listed || key.str() == k;
      if (!listed) {
        Problem(node, prefix + std::string(key.str()), "no such setting", "it is ignored");
      }
    }
  }

 private:
  static std::string Field(const char* table, const char* name) {
    return std::string(table) + "." + name;
  }

  const std::string& path_;
  SettingsRead& read_;
  // Each problem with its line number, held back until Finish sorts them.
  std::vector<std::pair<int, std::string>> problems_;
};

// Each name read here must also stand in the list given to Unknown, or a correct field would be
// used and reported as unknown as well.
void ReadWindow(FieldReader& reader, const toml::table& table, WindowSettings& w) {
  reader.Bool(table, "window", "fullscreen", w.fullscreen);
  reader.Int(table, "window", "scale", w.scale, 1, kMostScale, true);
  reader.Aspect(table, w.squarePixels);
  reader.Bool(table, "window", "integer_scale", w.integerScale);
  reader.Int(table, "window", "width", w.width, kLeastWidth, kMostSide, true);
  reader.Int(table, "window", "height", w.height, kLeastHeight, kMostSide, true);
  reader.Bool(table, "window", "speak", w.speak);
  reader.Unknown(table, "window.",
                 {"fullscreen", "scale", "aspect", "integer_scale", "width", "height", "speak"});
}

// One key or button gives one input: a name the file gives to two inputs stays with the first
// (the second is told), and an input the file leaves to its defaults loses any name the file
// gives to another.
void OneInputEach(FieldReader& reader, const toml::table& table, const char* name,
                  std::array<Names, kGameInputs>& lists) {
  // Maps each name to the input that claimed it. Comparing plain strings is enough because
  // NameListField has already made them canonical: "d" and "D" both arrive as "D".
  std::map<std::string, GameInput> owner;
  for (GameInput input : AllInputs()) {
    const toml::node* node = table.get(InputName(input));
    // An input whose list was refused still counts as given, so its default names make their
    // claims here too.
    if (!node) continue;
    Names& names = lists[static_cast<int>(input)];
    // The test claims each name as it checks it. With up = ["W"] and down = ["W", "S"], up claims
    // W, and down is told so and keeps only S. A name repeated within one list is dropped the same
    // way. First means earlier in AllInputs(), wherever the lines stand in the file.
    std::erase_if(names, [&](const std::string& n) {
      const auto [at, first] = owner.try_emplace(n, input);
      if (!first) {
        reader.Problem(*node, std::string(name) + "." + std::string(InputName(input)),
                       "\"" + n + "\" is " + std::string(InputName(at->second)) + "'s already",
                       "it is left out here");
      }
      return !first;
    });
  }
  // A second pass, because the claims are complete only once every given input has been seen. If
  // the file gives W to down and says nothing of up, a W among up's defaults goes without a
  // problem noted, as the player made no mistake.
  for (GameInput input : AllInputs()) {
    if (table.get(InputName(input))) continue;
    std::erase_if(lists[static_cast<int>(input)],
                  [&](const std::string& n) { return owner.contains(n); });
  }
}

// `name` is the table's name for messages and also picks which of SDL's name checks applies.
// `lists` must hold the defaults on entry.
void ReadInputs(FieldReader& reader, const toml::table& table, const char* name,
                std::array<Names, kGameInputs>& lists) {
  const bool keys = std::string_view(name) == "keys";
  for (GameInput input : AllInputs()) {
    Names& value = lists[static_cast<int>(input)];
    if (keys) {
      reader.NameListField(table, name, std::string(InputName(input)), value, CanonicalKeyName,
                           "key");
    } else {
      reader.NameListField(table, name, std::string(InputName(input)), value, CanonicalButtonName,
                           "pad button");
    }
  }
  // Has to follow the whole loop, since it compares the lists of all inputs with each other.
  OneInputEach(reader, table, name, lists);
}

// The table called `name`, or null (with a problem noted when it is something else).
const toml::table* TableOf(FieldReader& reader, const toml::table& root, const char* name) {
  // Null means the caller skips the section, so its settings keep their defaults.
  const toml::node* node = root.get(name);
  if (!node) return nullptr;
  if (const toml::table* table = node->as_table()) return table;
  reader.Problem(*node, name, "must be a table ([" + std::string(name) + "])",
                 "the defaults are used for it");
  return nullptr;
}

// Expects `s` filled with the defaults and changes only what the file gives.
void ReadDocument(FieldReader& reader, const toml::table& root, Settings& s) {
  if (const toml::table* t = TableOf(reader, root, "window")) ReadWindow(reader, *t, s.window);
  if (const toml::table* t = TableOf(reader, root, "keys")) {
    ReadInputs(reader, *t, "keys", s.keys);
    reader.Unknown(*t, "keys.",
                   {"up", "down", "left", "right", "select", "back", "shop", "confirm"});
  }
  if (const toml::table* t = TableOf(reader, root, "pad")) {
    ReadInputs(reader, *t, "pad", s.pad);
    reader.Mappings(*t, s.mappings);
    reader.Unknown(
        *t, "pad.",
        {"up", "down", "left", "right", "select", "back", "shop", "confirm", "mappings"});
  }
  // Catches misspelt table names and also fields written above the first table header: a bare
  // scale = 2 at the top is reported as "scale". A "window" that is no table is listed here, so it
  // is not reported twice.
  reader.Unknown(root, "", {"window", "keys", "pad"});
}

// For problems with the file as a whole, which have no line number.
std::string Line(const std::string& path, const std::string& what) {
  return "glimmerbrand: " + EscapeNonPrintable(path) + ": " + what;
}

}  // namespace

SettingsRead ParseSettings(const std::string& path, const std::string& text) {
  SettingsRead read;
  read.found = true;
  // Set before parsing, so text that is not TOML still returns a full set of defaults.
  read.settings = DefaultSettings();
  toml::table root;
  try {
    // The library is built to throw its parse errors.
    root = toml::parse(text, path);
  } catch (const toml::parse_error& error) {
    read.problems.push_back("glimmerbrand: " + EscapeNonPrintable(path) + ":" +
                            std::to_string(error.source().begin.line) + ": not TOML (" +
                            std::string(error.description()) +
                            "); the defaults are used for every setting");
    read.writable = false;
    return read;
  }
  FieldReader reader(path, read);
  // The reader writes into `read` throughout, so Finish must run before it is returned.
  ReadDocument(reader, root, read.settings);
  reader.Finish();
  return read;
}

SettingsRead ReadSettingsFile(const std::string& path) {
  SettingsRead read;
  read.settings = DefaultSettings();
  if (path.empty()) return read;
  const FileRead file = ReadRegularFile(path, kMostBytes + 1);
  switch (file.status) {
    // Leaves `found` false and `writable` true, so a first save may create the file.
    case FileReadStatus::Missing: return read;
    case FileReadStatus::NotRegular:
      read.problems.push_back(Line(path, "is " + file.kind +
                                             ", not a settings file; the "
                                             "defaults are used for every setting"));
      break;
    case FileReadStatus::Refused:
      read.problems.push_back(Line(path, "cannot be read (" + file.reason +
                                             "); the defaults are used for every "
                                             "setting"));
      break;
    case FileReadStatus::Read:
      // ParseSettings sets `found` and `writable` by its own findings, so this returns past the
      // lines below the switch.
      if (!file.longer) return ParseSettings(path, file.bytes);
      read.problems.push_back(Line(path, "is longer than " + std::to_string(kMostBytes / 1024) +
                                             " KB, too long for a settings file; the defaults "
                                             "are used for every setting"));
      break;
  }
  // Reached when something stands at the path but its contents were not used; it must not be
  // written over.
  read.found = true;
  read.writable = false;
  return read;
}

namespace {

// Writes `text` whole to the new file `path` and syncs it; false with errno when it could not.
bool WriteNewFile(const std::string& path, const std::string& text) {
  // O_EXCL makes this fail if the name already exists, so it does not write into another file or
  // through a link. The caller therefore removes a leftover first.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    // A write may take fewer bytes than asked, so each round goes on from `done`; one interrupted
    // by a signal is tried again.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Synced before the caller renames it into place; otherwise a power cut could leave the settings
  // name on a file whose bytes never reached the disk.
  const bool whole = done == text.size() && ::fsync(fd) == 0;
  // Closing may change errno, which the caller turns into words.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return whole;
}

}  // namespace

std::string WriteSettingsFile(const std::string& path, const Settings& settings) {
  if (path.empty()) return "there is no settings folder (neither XDG_CONFIG_HOME nor HOME is set)";
  const std::filesystem::path file(path);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return error.message();
  // Staged in the same folder, so the rename stays within one file system and replaces the old
  // file in one step. The process number keeps two running games off each other's staged file.
  const std::string staged = path + ".new-" + std::to_string(::getpid());
  const std::string text =
      "# Glimmerbrand's window settings, saved when they change in play; see glimmerbrand(6).\n\n" +
      SettingsText(settings);
  ::unlink(staged.c_str());  // left by a run of the same number that crashed mid-write
  // The rename runs only after a whole write; on either failure the old settings file is left as
  // it was.
  if (!WriteNewFile(staged, text) || std::rename(staged.c_str(), path.c_str()) != 0) {
    // Taken before the unlink, which may set errno itself.
    const std::string why = std::strerror(errno);
    ::unlink(staged.c_str());
    return why;
  }
  return {};
}

// Reading assets/palette.txt into the 256 colours of nmedia.pal.
#include "sources/palette_source.h"

#include "kit/source_text.h"
#include "kit/tool_error.h"
#include "platform/display_types.h"
#include "platform/palette.h"

namespace {

// The entries 0..31 the windows and texts rely on: they must stay the display's own colours.
constexpr int kFixedDefaultEntries = 32;

// Ties a message to its file and line. It holds references, so it must not outlive the SourceFile
// being read.
struct LineContext {
  const SourceFile& file;
  const SourceLine& line;
  [[noreturn]] void Fail(const std::string& what) const {
    SourceError(file.path, line.number, what);
  }
};

// The result is used directly as an array index by the callers, so the 0..255 check here is the
// one that protects them.
int ParseIndex(const LineContext& at, const std::string& word) {
  long value = 0;
  if (!ParseInt(word, value) || value < 0 || value > 255) {
    at.Fail("palette index must be 0..255, not \"" + word + "\"");
  }
  return static_cast<int>(value);
}

Rgb ParseRgb(const LineContext& at, const std::string& word) {
  long parts[3] = {};
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    // The first two parts end at a comma and the last takes the rest of the word. "63,0,12" is cut
    // at 0..2, 3..4 and 5..7. A missing comma gives npos, which is tested before substr uses it.
    size_t end = i < 2 ? word.find(',', start) : word.size();
    if (end == std::string::npos || !ParseInt(word.substr(start, end - start), parts[i]) ||
        parts[i] < 0 || parts[i] > 63) {
      at.Fail("colour must be r,g,b with components 0..63, not \"" + word + "\"");
    }
    start = end + 1;
  }
  return {static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]),
          static_cast<uint8_t>(parts[2])};
}

void SetEntry(PaletteSource& palette, const LineContext& at, int index, Rgb colour) {
  // Each entry may be set once, whichever kind of line sets it, so overlapping ramps are reported
  // and do not overwrite each other.
  if (palette.given[index]) {
    at.Fail("palette entry " + std::to_string(index) + " is given twice");
  }
  palette.colours[index] = colour;
  palette.given[index] = true;
}

void AddName(PaletteSource& palette, const LineContext& at, const std::string& name, int index) {
  if (!palette.names.emplace(name, index).second) {
    at.Fail("the name " + name + " is given twice");
  }
}

// Names have no dot, so an entry name cannot clash with a ramp step such as "grass.2". "default"
// is reserved for the names ReadDefault makes, and a leading digit is refused so that a name
// cannot look like a number to ResolveColour.
bool ValidName(const std::string& name) {
  if (name.empty() || name == "default") {
    return false;
  }
  for (char c : name) {
    // The cast matters: isalnum is undefined for a negative char.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
      return false;
    }
  }
  return !std::isdigit(static_cast<unsigned char>(name[0]));
}

void ReadDefault(PaletteSource& palette, const LineContext& at,
                 const std::vector<std::string>& words) {
  if (words.size() != 3) {
    at.Fail("expected \"default FIRST LAST\"");
  }
  int first = ParseIndex(at, words[1]);
  int last = ParseIndex(at, words[2]);
  // Starting at 0 lets defaultLast alone describe the run. It also means a second default line
  // fails, because entry 0 is already given.
  if (first != 0 || last < first) {
    at.Fail("the default entries must run from 0 upwards");
  }
  for (int i = first; i <= last; ++i) {
    SetEntry(palette, at, i, DefaultPalette()[i]);
    AddName(palette, at, "default." + std::to_string(i), i);
  }
  palette.defaultLast = last;
}

void ReadRamp(PaletteSource& palette, const LineContext& at,
              const std::vector<std::string>& words) {
  if (words.size() < 4) {
    at.Fail("expected \"ramp NAME FIRST r,g,b...\"");
  }
  if (!ValidName(words[1])) {
    at.Fail("\"" + words[1] + "\" is no usable ramp name");
  }
  int first = ParseIndex(at, words[2]);
  // Colours begin at the fourth word, so k - 3 is the step within the ramp. "ramp grass 40 0,20,0
  // 0,30,0" sets entry 40 as grass.0 and entry 41 as grass.1. The bound is tested before SetEntry
  // indexes its arrays.
  for (size_t k = 3; k < words.size(); ++k) {
    int index = first + static_cast<int>(k - 3);
    if (index > 255) {
      at.Fail("ramp " + words[1] + " runs past entry 255");
    }
    SetEntry(palette, at, index, ParseRgb(at, words[k]));
    AddName(palette, at, words[1] + "." + std::to_string(k - 3), index);
  }
}

void ReadEntry(PaletteSource& palette, const LineContext& at,
               const std::vector<std::string>& words) {
  if (words.size() != 3 && words.size() != 4) {
    at.Fail("expected \"entry INDEX r,g,b [NAME]\"");
  }
  int index = ParseIndex(at, words[1]);
  SetEntry(palette, at, index, ParseRgb(at, words[2]));
  // Without a name the entry can still be referred to by its number.
  if (words.size() == 4) {
    if (!ValidName(words[3])) {
      at.Fail("\"" + words[3] + "\" is no usable colour name");
    }
    AddName(palette, at, words[3], index);
  }
}

// Compares the colours themselves, so an entry line that repeats the default value passes. It runs
// after all lines are read because they may come in any order.
void CheckFixedEntries(const PaletteSource& palette, const std::string& path) {
  for (int i = 0; i < kFixedDefaultEntries; ++i) {
    if (palette.colours[i] != DefaultPalette()[i]) {
      SourceError(path, 0,
                  "palette entry " + std::to_string(i) +
                      " differs from the default palette; entries 0..31 must keep "
                      "the display's standard colours (use \"default 0 31\")");
    }
  }
}

}  // namespace

PaletteSource ReadPaletteSource(const std::string& path) {
  SourceFile file = ReadSourceFile(path);
  PaletteSource palette;
  for (const SourceLine& line : file.lines) {
    if (IsCommentOrBlank(line.text)) {
      continue;
    }
    LineContext at{file, line};
    std::vector<std::string> words = SplitWords(line.text);
    // A '#' after the words starts a comment.
    for (size_t i = 0; i < words.size(); ++i) {
      // Only a word that begins with '#' starts a comment; a '#' further inside a word stays part
      // of it.
      if (words[i][0] == '#') {
        words.resize(i);
        break;
      }
    }
    if (words[0] == "default") {
      ReadDefault(palette, at, words);
    } else if (words[0] == "ramp") {
      ReadRamp(palette, at, words);
    } else if (words[0] == "entry") {
      ReadEntry(palette, at, words);
    } else {
      at.Fail("unknown palette line \"" + words[0] + "\" (expected default, ramp or entry)");
    }
  }
  CheckFixedEntries(palette, file.path);
  return palette;
}

std::vector<uint8_t> PaletteBytes(const PaletteSource& palette) {
  std::vector<uint8_t> bytes;
  for (const Rgb& colour : palette.colours) {
    // Components go out in the range they were read in, 0..63, without scaling. Entries no line
    // has set are written too, so the positions in the file match the indexes.
    bytes.insert(bytes.end(), {colour.r, colour.g, colour.b, 0});
  }
  return bytes;
}

int ResolveColour(const PaletteSource& palette, const std::string& reference) {
  long number = 0;
  // Numbers are tried first, and one out of range gives -1 without a look at the names. A number
  // resolves even if no line has set that entry.
  if (ParseInt(reference, number)) {
    return number >= 0 && number <= 255 ? static_cast<int>(number) : -1;
  }
  auto found = palette.names.find(reference);
  return found == palette.names.end() ? -1 : found->second;
}

std::string ColourName(const PaletteSource& palette, int index) {
  for (const auto& [name, at] : palette.names) {
    // Names starting with "default." are passed over, so default entry 7 comes back as "7" while
    // entry 41 of the ramp above gives "grass.1". SetEntry allows an entry once, so an index has
    // at most one name. ResolveColour turns either form back into the same index.
    if (at == index && name.rfind("default.", 0) != 0) {
      return name;
    }
  }
  return std::to_string(index);
}

// Reading, merging, printing and saving the window program's settings.
#include "app/window/window_settings.h"

#include <filesystem>
#include <iostream>

#include "platform/error_line.h"
#include "platform/sdl/settings_path.h"

namespace {

// A run keeps three copies of the settings: what the file holds, what is in force once the command
// line is laid over it, and a starting copy that play is measured against. The constructor fills
// them in that order, the reports and window options are read from them, and Save lays just the
// fields that moved since the starting copy over the file's copy. A command-line choice thus stays
// out of the file unless play changes that field.
template <typename T>
void TakeChange(T& base, const T& before, const T& after) {
  if (!(before == after)) base = after;
}

}  // namespace

// With fullscreen false in `base` but true in both `before` and `after`, the result stays false.
// Fields are listed by hand, so one missing here would keep `base`'s value and its change would
// not be saved.
Settings WithChanges(const Settings& base, const Settings& before, const Settings& after) {
  Settings merged = base;
  WindowSettings& w = merged.window;
  TakeChange(w.fullscreen, before.window.fullscreen, after.window.fullscreen);
  TakeChange(w.scale, before.window.scale, after.window.scale);
  TakeChange(w.squarePixels, before.window.squarePixels, after.window.squarePixels);
  TakeChange(w.integerScale, before.window.integerScale, after.window.integerScale);
  TakeChange(w.width, before.window.width, after.window.width);
  TakeChange(w.height, before.window.height, after.window.height);
  TakeChange(w.speak, before.window.speak, after.window.speak);
  // Compared input by input, so rebinding one key leaves the file's other bindings alone.
  for (int i = 0; i < kGameInputs; ++i) {
    TakeChange(merged.keys[i], before.keys[i], after.keys[i]);
    TakeChange(merged.pad[i], before.pad[i], after.pad[i]);
  }
  TakeChange(merged.mappings, before.mappings, after.mappings);
  return merged;
}

RunSettings::RunSettings(const WindowOptions& options)
    : folder_(SettingsFolderOfEnvironment()), path_(SettingsFileIn(folder_)) {
  file_ = ReadSettingsFile(path_);
  for (const std::string& line : file_.problems) std::cerr << line << "\n";
  std::cerr << std::flush;
  inForce_ = file_.settings;
  WindowSettings& w = inForce_.window;
  // The `given` flags tell an option left out from one set to off; only the former lets the file's
  // value stand.
  if (options.given.fullscreen) w.fullscreen = options.fullscreen;
  if (options.given.scale) w.scale = options.scale;
  if (options.given.integerScale) w.integerScale = options.integerScale;
  if (options.given.aspect) w.squarePixels = options.squarePixels;
  if (options.speak) w.speak = true;
  // Copied after the overrides, so that they do not count as changes made in play.
  started_ = inForce_;
}

std::string RunSettings::Report() const {
  std::string said;
  if (path_.empty()) {
    said = "# no settings folder: neither XDG_CONFIG_HOME nor HOME is set\n";
  } else {
    said = "# settings file: " + EscapeNonPrintable(path_) + "\n";
    if (!file_.found) {
      said += "# (not there yet: the defaults are in force)\n";
    } else if (!file_.problems.empty()) {
      said += "# (it has mistakes, told on standard error: defaults in their place)\n";
    }
  }
  return said + SettingsText(inForce_);
}

SdlVideoOptions RunSettings::VideoOptions() const {
  const WindowSettings& w = inForce_.window;
  return {.fullscreen = w.fullscreen,
          .scale = w.scale,
          .integerScale = w.integerScale,
          .squarePixels = w.squarePixels,
          .width = w.width,
          .height = w.height};
}

std::vector<std::string> RunSettings::MappingFiles() const {
  std::vector<std::string> files;
  if (!inForce_.mappings.empty()) {
    const std::filesystem::path named(inForce_.mappings);
    // Without a settings folder a relative name is passed on unchanged.
    files.push_back(named.is_absolute() || folder_.empty()
                        ? named.string()
                        : (std::filesystem::path(folder_) / named).string());
  }
  // The community's file of mappings, by its usual name, beside the settings.
  const std::string beside = FileInFolder(folder_, "gamecontrollerdb.txt");
  // Taking an error code keeps a failed lookup from throwing; the file is then left out.
  std::error_code error;
  if (!beside.empty() && std::filesystem::is_regular_file(beside, error)) {
    files.push_back(beside);
  }
  return files;
}

void RunSettings::Save(const Settings& now) {
  const Settings merged = WithChanges(file_.settings, started_, now);
  if (merged == file_.settings) return;
  if (!file_.writable) {
    if (!warned_) {
      std::cerr << "glimmerbrand: the settings changed in play are not saved: "
                << EscapeNonPrintable(path_) << " is left as it is until its mistakes are mended"
                << std::endl;
    }
    // One flag serves both failures, so a run prints at most one of these messages.
    warned_ = true;
    return;
  }
  if (const std::string why = WriteSettingsFile(path_, merged); !why.empty()) {
    if (!warned_) {
      std::cerr << "glimmerbrand: cannot save the settings in " << EscapeNonPrintable(path_) << ": "
                << why << std::endl;
    }
    warned_ = true;
    return;
  }
  // Reached only after a successful write: a failed one leaves both copies alone, and the next
  // Save tries the same changes again.
  file_.settings = merged;
  file_.found = true;
  started_ = now;
}

// The window program's settings for one run: the settings file read (or its defaults), the
// command line over it, and the changes made in play saved back at the end and whenever the
// settings screen closes. Only the window host's choices live there; the game sees none.
#pragma once

#include <string>
#include <vector>

#include "app/window/window_options.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/settings.h"
#include "platform/sdl/settings_file.h"

class RunSettings {
 public:
  // Reads the settings file of this environment, printing each problem in it on standard error,
  // and puts the command line's choices over it.
  explicit RunSettings(const WindowOptions& options);

  const std::string& Path() const { return path_; }
  const Settings& InForce() const { return inForce_; }
  // What `glimmerbrand --settings` prints: the file's path and what it held, then the settings
  // in force as TOML.
  std::string Report() const;
  // How the window opens.
  SdlVideoOptions VideoOptions() const;
  // The game-controller mapping files to load: the one the settings name (a relative name is
  // taken from the settings folder), then gamecontrollerdb.txt beside the settings.
  std::vector<std::string> MappingFiles() const;

  // The settings once the window stands open: changes are counted from these.
  void Started(const Settings& now) { started_ = now; }
  // Saves what was changed in play since the start (the fields that differ from then, over the
  // file's), when that changes the file and the file may be written over; says on standard
  // error why not when it cannot be saved.
  void Save(const Settings& now);

 private:
  std::string folder_, path_;
  SettingsRead file_;
  Settings inForce_, started_;
  bool warned_ = false;
};

// The settings `base` with each field that differs between `before` and `after` taken from
// `after`: the changes made in play, over the file's settings.
Settings WithChanges(const Settings& base, const Settings& before, const Settings& after);

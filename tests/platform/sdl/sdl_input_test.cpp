// The window host's input without a real display: SDL's dummy video driver, a virtual game
// controller (SDL_JoystickAttachVirtualEx) and synthetic key events going through the real
// event path of SdlHost, and the host's own key repeat on a virtual clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/kit/key_repeat.h"
#include "platform/kit/screen_colour.h"
#include "platform/palette.h"
#include "platform/runtime_reset.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_pictures_folder.h"
#include "platform/sdl/settings.h"
#include "support/test_support.h"
#include "support/virtual_pad.h"

namespace {

constexpr int64_t kMs = 1'000'000;

TEST(Screenshots, GoIntoTheDesktopsPicturesFolder) {
  struct Case {
    const char* what;
    const char* variable;
    std::string userDirs;
    std::string folder;
  };
  const std::string home = "/home/brek";
  const std::string userDirs =
      "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
      "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const Case cases[] = {
      {"the variable first", "/data/shots", userDirs, "/data/shots/glimmerbrand"},
      {"then user-dirs.dirs", nullptr, userDirs, "/home/brek/Bilder/glimmerbrand"},
      {"an empty variable counts as unset", "", userDirs, "/home/brek/Bilder/glimmerbrand"},
      {"an absolute path there", nullptr, "XDG_PICTURES_DIR=\"/srv/pics\"\n",
       "/srv/pics/glimmerbrand"},
      {"a relative one is ignored", nullptr, "XDG_PICTURES_DIR=\"pics\"\n",
       "/home/brek/Pictures/glimmerbrand"},
      {"an unclosed quote is ignored", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\n",
       "/home/brek/Pictures/glimmerbrand"},
      {"no such line", nullptr, "XDG_MUSIC_DIR=\"$HOME/Musik\"\n",
       "/home/brek/Pictures/glimmerbrand"},
      {"no file", nullptr, "", "/home/brek/Pictures/glimmerbrand"},
      {"a relative variable is ignored", "shots", userDirs, "/home/brek/Bilder/glimmerbrand"},
      {"a relative variable and no user-dirs", "shots", "", "/home/brek/Pictures/glimmerbrand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PicturesFolder(c.variable, home, c.userDirs), c.folder);
  }
  // Without a home the folder is never a relative one (the data directory): only an absolute
  // path given outright counts.
  const Case homeless[] = {
      {"an absolute variable", "/data/shots", userDirs, "/data/shots/glimmerbrand"},
      {"$HOME in user-dirs.dirs", nullptr, userDirs, ""},
      {"an absolute user-dirs line", nullptr, "XDG_PICTURES_DIR=\"/srv/pics\"\n",
       "/srv/pics/glimmerbrand"},
      {"a relative variable", "shots", "", ""},
      {"nothing", nullptr, "", ""},
  };
  for (const std::string noHome : {"", "brek"}) {
    for (const Case& c : homeless) {
      SCOPED_TRACE(std::string(c.what) + " with HOME \"" + noHome + "\"");
      EXPECT_EQ(PicturesFolder(c.variable, noHome, c.userDirs), c.folder);
    }
  }
}

TEST(KeyRepeat, AHeldDirectionRepeatsAfterTheDelayThenAtTheRateAndStopsWhenLetGo) {
  KeyRepeat repeat;
  EXPECT_EQ(repeat.NextDue(), KeyRepeat::kNever);
  repeat.Press(1, kRightKey, 1000 * kMs);
  struct Step {
    int64_t at;
    std::optional<std::string> key;
  };
  const Step steps[] = {
      {1000 * kMs, std::nullopt},  // the press itself was queued by the host
      {1199 * kMs, std::nullopt},  // before the delay
      {1200 * kMs, kRightKey},     // the first repeat
      {1210 * kMs, std::nullopt},  // within the interval
      {1200 * kMs + KeyRepeat::kInterval, kRightKey},
      {2000 * kMs, kRightKey},  // after a long busy stretch: one key only
      {2001 * kMs, std::nullopt},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at / kMs);
    EXPECT_EQ(repeat.Due(step.at), step.key);
  }
  EXPECT_EQ(repeat.NextDue(), 2000 * kMs + KeyRepeat::kInterval);
  repeat.Release(2);  // another key coming up changes nothing
  EXPECT_EQ(repeat.Due(3000 * kMs), kRightKey);
  repeat.Press(2, kUpKey, 3000 * kMs);  // the last pressed key repeats in its place
  EXPECT_EQ(repeat.Due(3200 * kMs), kUpKey);
  repeat.Release(1);  // the earlier key no longer repeats, so this changes nothing either
  EXPECT_EQ(repeat.Due(3300 * kMs), kUpKey);
  repeat.Release(2);
  EXPECT_EQ(repeat.Due(9000 * kMs), std::nullopt);
  EXPECT_EQ(repeat.NextDue(), KeyRepeat::kNever);
}

// The real host on SDL's dummy driver, with a virtual pad plugged in.
class HostInput : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The dummy window never has the focus, and SDL holds back pad events from a window
    // without it.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    host_.emplace();
    SetHost(&*host_);
    host_->OpenWindow();
    joystick_ = PlugInVirtualPad("virtual pad", device_);
    ASSERT_GE(device_, 0) << SDL_GetError();
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device_));
    Drain();
  }
  void TearDown() override {
    if (joystick_) SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(device_);
    Drain();
    host_.reset();
    ResetRuntime();
  }
  // The keys the host queued from the events so far.
  std::vector<std::string> Keys() {
    host_->PumpEvents();
    std::vector<std::string> keys;
    while (KeyWaiting()) keys.push_back(ReadKey());
    return keys;
  }
  void Drain() { Keys(); }
  void Button(SDL_GameControllerButton button, bool down) {
    // A virtual game controller's buttons come in the game-controller order.
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void Axis(SDL_GameControllerAxis axis, int value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
  }
  void Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&event);
  }
  // The next key the game would read, waiting at most `seconds` (in the host's own waits).
  std::string NextKey(double seconds) {
    const int64_t until = host_->NowNanos() + static_cast<int64_t>(seconds * 1e9);
    while (!KeyWaiting() && host_->NowNanos() < until) host_->WaitForInput();
    return KeyWaiting() ? ReadKey() : "";
  }

  std::optional<SdlHost> host_;
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// SDL knows the keyboard layout once video is up, hence the fixture.
TEST_F(HostInput, BothDevicesGiveTheSameKeysAndOnlyDirectionsRepeat) {
  for (const KeyBinding& binding : KeyBindings()) {
    SCOPED_TRACE(SDL_GetScancodeName(binding.keyboard));
    SDL_Keysym sym{};
    sym.scancode = binding.keyboard;
    sym.sym = SDL_GetKeyFromScancode(binding.keyboard);
    EXPECT_EQ(KeyString(sym), binding.key) << "the keyboard gives the same key";
    EXPECT_EQ(PadButtonKey(binding.pad), binding.key);
    const bool direction = binding.key == kUpKey || binding.key == kDownKey ||
                           binding.key == kLeftKey || binding.key == kRightKey;
    EXPECT_EQ(binding.repeats, direction);
    EXPECT_EQ(RepeatsWhenHeld(binding.key), direction);
  }
  EXPECT_EQ(PadButtonKey(SDL_CONTROLLER_BUTTON_X), "");
  EXPECT_EQ(PadButtonKey(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), "");
  EXPECT_FALSE(RepeatsWhenHeld("a"));
  EXPECT_FALSE(RepeatsWhenHeld(kEnterKey));
}

TEST_F(HostInput, PadButtonsGiveTheirKeysOnce) {
  struct Case {
    SDL_GameControllerButton button;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, {kSpaceKey}},
      {SDL_CONTROLLER_BUTTON_B, {kEscapeKey}},
      {SDL_CONTROLLER_BUTTON_START, {kEscapeKey}},
      {SDL_CONTROLLER_BUTTON_Y, {"m"}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {kUpKey}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {kLeftKey}},
      {SDL_CONTROLLER_BUTTON_X, {}},
      // Back opens the settings screen (below): no key for the game either.
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    Button(c.button, true);
    EXPECT_EQ(Keys(), c.keys);
    Button(c.button, false);
    EXPECT_EQ(Keys(), std::vector<std::string>{});
  }
}

TEST_F(HostInput, TheLeftStickIsFourDirectionsWithASettledMiddle) {
  struct Case {
    SDL_GameControllerAxis axis;
    int value;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -32000, {kLeftKey}},
      {SDL_CONTROLLER_AXIS_LEFTX, -12000, {}},  // between the thresholds: still held, no key
      {SDL_CONTROLLER_AXIS_LEFTX, -30000, {}},  // pushed again without letting go
      {SDL_CONTROLLER_AXIS_LEFTX, 32000, {kRightKey}},
      {SDL_CONTROLLER_AXIS_LEFTX, 0, {}},
      {SDL_CONTROLLER_AXIS_LEFTY, 32767, {kDownKey}},
      {SDL_CONTROLLER_AXIS_LEFTY, 0, {}},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, {kUpKey}},
      {SDL_CONTROLLER_AXIS_LEFTY, 0, {}},
      {SDL_CONTROLLER_AXIS_RIGHTX, 32000, {}},  // the right stick does nothing
      {SDL_CONTROLLER_AXIS_RIGHTX, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.axis) + " at " + std::to_string(c.value));
    Axis(c.axis, c.value);
    EXPECT_EQ(Keys(), c.keys);
  }
}

TEST_F(HostInput, HeldDirectionsRepeatByTheHostOnBothDevicesAndOtherKeysKeepTheDesktops) {
  // The d-pad: the press, then the host's repeat while it is held, then nothing.
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(Keys(), std::vector<std::string>{kRightKey});
  EXPECT_EQ(NextKey(3), kRightKey) << "a held d-pad direction repeats";
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  Drain();
  EXPECT_EQ(NextKey(0.5), "") << "the repeat ends when the button comes up";

  // The keyboard: the desktop's repeats of an arrow are left out, the host's own come instead.
  Key(SDL_SCANCODE_DOWN, true);
  Key(SDL_SCANCODE_DOWN, true, true);
  Key(SDL_SCANCODE_DOWN, true, true);
  EXPECT_EQ(Keys(), std::vector<std::string>{kDownKey});
  EXPECT_EQ(NextKey(3), kDownKey);
  Key(SDL_SCANCODE_DOWN, false);
  Drain();
  EXPECT_EQ(NextKey(0.5), "");

  // A letter keeps the desktop's repeat and gets none from the host.
  Key(SDL_SCANCODE_M, true);
  Key(SDL_SCANCODE_M, true, true);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"m", "m"}));
  EXPECT_EQ(NextKey(0.5), "");
  Key(SDL_SCANCODE_M, false);

  // F12 never reaches the game (with no picture shown yet it writes no file).
  Key(SDL_SCANCODE_F12, true);
  Key(SDL_SCANCODE_F12, false);
  EXPECT_EQ(Keys(), std::vector<std::string>{});
}

TEST_F(HostInput, OtherControlsLetGoLeaveTheHeldDirectionRepeating) {
  // Up held; A pressed and let go meanwhile: up still repeats.
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_EQ(Keys(), std::vector<std::string>{kUpKey});
  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(Keys(), std::vector<std::string>{kSpaceKey});
  Button(SDL_CONTROLLER_BUTTON_A, false);
  Drain();
  EXPECT_EQ(NextKey(3), kUpKey);
  // Down pressed too, then up let go: down, the last pressed, goes on repeating.
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(Keys(), std::vector<std::string>{kDownKey});
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  Drain();
  EXPECT_EQ(NextKey(3), kDownKey);
  // The stick pushed up repeats in place of down; let go, it stops the repeat, and the d-pad's
  // down, pressed earlier, does not take over (as a desktop repeats only the last key).
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -32000);
  EXPECT_EQ(Keys(), std::vector<std::string>{kUpKey});
  EXPECT_EQ(NextKey(3), kUpKey);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Drain();
  EXPECT_EQ(NextKey(0.5), "");
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
}

TEST_F(HostInput, APadPluggedInLaterWorksAndOnePulledOutStopsItsRepeat) {
  int second = -1;
  SDL_Joystick* pad = PlugInVirtualPad("second pad", second);
  ASSERT_GE(second, 0) << SDL_GetError();
  ASSERT_NE(pad, nullptr);
  Drain();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
  EXPECT_EQ(Keys(), std::vector<std::string>{kUpKey});
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(second);
  Drain();
  EXPECT_EQ(NextKey(0.5), "") << "a pad pulled out while held stops repeating";
}

}  // namespace

namespace {

TEST_F(HostInput, F12WritesTheShownPictureAsAnIndexedPngOrSaysWhyNot) {
  // A picture with a colour of its own in every palette entry: the first row runs through all
  // 256, the rest is entry 200.
  SetScreenMode(DisplayMode::Graphics);
  for (int i = 0; i < 256; ++i) SetPaletteEntry(i, i % 64, (i / 4) % 64, 63 - i % 64);
  Screen.fill(200);
  for (int x = 0; x < 256; ++x) Screen[x] = static_cast<uint8_t>(x);
  host_->SleepUntil(host_->NowNanos() + 100'000'000);  // shown at its refresh slot meanwhile

  const std::string pictures = MakeScratchDir("f12");
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  testing::internal::CaptureStdout();
  Key(SDL_SCANCODE_F12, true);
  Key(SDL_SCANCODE_F12, false);
  EXPECT_EQ(Keys(), std::vector<std::string>{}) << "the game never sees F12";
  std::string path = testing::internal::GetCapturedStdout();
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(path.back(), '\n');
  path.pop_back();
  EXPECT_EQ(std::filesystem::path(path).parent_path(),
            std::filesystem::path(pictures) / "glimmerbrand");
  EXPECT_TRUE(std::filesystem::path(path).filename().string().starts_with("glimmerbrand-"));
  const std::string bytes = ReadWholeFile(path);
  ASSERT_GT(bytes.size(), 25u);
  EXPECT_EQ(bytes[25], 3) << "the IHDR colour type of an indexed PNG";
  const RgbImage shot = ReadPng(path);
  ASSERT_EQ(shot.width, 320);
  ASSERT_EQ(shot.height, 200);
  auto rgb = [](int i) { return PackRgb(GetPaletteEntry(static_cast<int16_t>(i))); };
  for (int x = 0; x < 256; ++x) EXPECT_EQ(shot.At(x, 0), rgb(x)) << x;
  EXPECT_EQ(shot.At(300, 100), rgb(200));

  // A second shot in the same second gets a name of its own.
  testing::internal::CaptureStdout();
  Key(SDL_SCANCODE_F12, true);
  Drain();
  const std::string second = testing::internal::GetCapturedStdout();
  EXPECT_NE(second, path + "\n");
  EXPECT_TRUE(std::filesystem::exists(second.substr(0, second.size() - 1)));

  // A folder that cannot be made: one line on standard error, nothing else happens.
  const std::string blocked = pictures + "/a-file";
  WriteWholeFile(blocked, "");
  setenv("XDG_PICTURES_DIR", blocked.c_str(), 1);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Key(SDL_SCANCODE_F12, true);
  EXPECT_EQ(Keys(), std::vector<std::string>{});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(
      error.rfind("glimmerbrand: cannot write a screenshot into " + blocked + "/glimmerbrand: ", 0),
      0u)
      << error;
  unsetenv("XDG_PICTURES_DIR");
}

}  // namespace

namespace {

Settings Bound(GameInput input, Names keys, Names pad) {
  Settings settings = DefaultSettings();
  settings.keys[static_cast<int>(input)] = std::move(keys);
  settings.pad[static_cast<int>(input)] = std::move(pad);
  return settings;
}

TEST_F(HostInput, KeysMovedElsewhereGiveTheirInputAndTheOldKeysNothing) {
  host_->UseSettings(Bound(GameInput::kRight, {"D", "L"}, {"dpright"}), nullptr);
  struct Case {
    SDL_Scancode key;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {SDL_SCANCODE_D, {kRightKey}},   {SDL_SCANCODE_L, {kRightKey}},
      {SDL_SCANCODE_RIGHT, {}},         // the old key gives nothing
      {SDL_SCANCODE_KP_6, {}},          // nor its keypad twin
      {SDL_SCANCODE_LEFT, {kLeftKey}},  // the other inputs keep theirs
      {SDL_SCANCODE_A, {"a"}},          // a key bound to nothing types as ever
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    Key(c.key, true);
    Key(c.key, false);
    EXPECT_EQ(Keys(), c.keys);
  }
  // A held D repeats as the arrow did.
  Key(SDL_SCANCODE_D, true);
  EXPECT_EQ(Keys(), std::vector<std::string>{kRightKey});
  EXPECT_EQ(NextKey(3), kRightKey);
  Key(SDL_SCANCODE_D, false);
}

TEST_F(HostInput, PadButtonsMovedElsewhereGiveTheirInputAndTheOldButtonsNothing) {
  Settings settings = Bound(GameInput::kSelect, {"Space"}, {"x", "rightshoulder"});
  settings.pad[static_cast<int>(GameInput::kShop)] = {};
  host_->UseSettings(settings, nullptr);
  struct Case {
    SDL_GameControllerButton button;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_X, {kSpaceKey}},  {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {kSpaceKey}},
      {SDL_CONTROLLER_BUTTON_A, {}},           {SDL_CONTROLLER_BUTTON_Y, {}},
      {SDL_CONTROLLER_BUTTON_B, {kEscapeKey}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    Button(c.button, true);
    EXPECT_EQ(Keys(), c.keys);
    Button(c.button, false);
    EXPECT_EQ(Keys(), std::vector<std::string>{});
  }
}

// Escape, pushed from another thread once `after` has passed: the settings screen closes.
std::thread EscapeAfter(std::chrono::milliseconds after) {
  return std::thread([after] {
    std::this_thread::sleep_for(after);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    event.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&event);
  });
}

TEST_F(HostInput, F1AndAPadsBackHoldTheGameInTheSettingsScreenAndGiveItNoKey) {
  std::vector<Settings> closedWith;
  host_->UseSettings(DefaultSettings(), [&](const Settings& s) { closedWith.push_back(s); });
  for (const bool pad : {false, true}) {
    SCOPED_TRACE(pad ? "pad's Back" : "F1");
    std::thread escape = EscapeAfter(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    if (pad) {
      Button(SDL_CONTROLLER_BUTTON_BACK, true);
    } else {
      Key(SDL_SCANCODE_F1, true);
    }
    EXPECT_EQ(Keys(), std::vector<std::string>{}) << "neither the opening key nor Escape";
    const double held =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    escape.join();
    std::printf("the settings screen held the game %.3f s\n", held);
    EXPECT_GE(held, 0.25) << "the host came back before the screen closed";
    if (pad) Button(SDL_CONTROLLER_BUTTON_BACK, false);
    Drain();
  }
  EXPECT_EQ(closedWith.size(), 2u) << "each close hands the settings on";
}

// A pad SDL knows only from a mappings file: a plain joystick of two buttons whose GUID the
// mappings name.
TEST(PadMappings, AMappingsFileMakesAnUnknownJoystickAGameController) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.nbuttons = 2;
  desc.name = "mapped test pad";
  // With a vendor and product SDL names the pad by them in its GUID, as it does a real one.
  desc.vendor_id = 0x1234;
  desc.product_id = 0x5678;
  int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  EXPECT_FALSE(SDL_IsGameController(device)) << "no mapping yet";
  char guid[33];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
  SDL_JoystickDetachVirtual(device);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);

  const std::string dir = MakeScratchDir("pad-mappings");
  WriteWholeFile(dir + "/gamecontrollerdb.txt", "# a community-style mappings file\n" +
                                                    std::string(guid) +
                                                    ",Mapped Test Pad,a:b1,b:b0,platform:Linux,\n");
  std::optional<SdlHost> host;
  host.emplace();
  host->SetMappingFiles({dir + "/gamecontrollerdb.txt", dir + "/missing.txt"});
  SetHost(&*host);
  testing::internal::CaptureStderr();
  host->OpenWindow();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(
      said.starts_with("glimmerbrand: the pad mappings " + dir + "/missing.txt were not loaded: "))
      << said;
  device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  EXPECT_TRUE(SDL_IsGameController(device)) << "the file's mapping was not loaded";
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr);
  host->PumpEvents();
  // Raw button 1 is the layout's A, raw button 0 its B.
  auto press = [&](int button) {
    SDL_JoystickSetVirtualButton(pad, button, 1);
    host->PumpEvents();
    SDL_JoystickSetVirtualButton(pad, button, 0);
    host->PumpEvents();
    std::vector<std::string> keys;
    while (KeyWaiting()) keys.push_back(ReadKey());
    return keys;
  };
  EXPECT_EQ(press(1), std::vector<std::string>{kSpaceKey});
  EXPECT_EQ(press(0), std::vector<std::string>{kEscapeKey});
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(device);
  host->PumpEvents();
  host.reset();
  ResetRuntime();
}

}  // namespace

// The settings screen without a window: what each key and button does to the rows, the capture
// of a new key or button, and its picture: the panel in colours of its own over the dimmed game,
// which is never touched. And the bindings it makes, as the host's input looks them up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display_types.h"
#include "platform/sdl/sdl_bindings.h"
#include "platform/sdl/settings_overlay.h"
#include "platform/sdl/settings_screen.h"

namespace {

// Drives the settings screen through its own calls, so no window or event loop is needed. Presses
// go in through Key or Button, which return an Outcome for the caller to act on; Current then
// gives the edited Settings, while Hint and Capturing tell what the screen waits for. The cursor
// and a running capture last between calls, so the order of presses decides what each one means.
// The overlay is composed from a screen's state, the bindings from Settings alone.
const Names& KeysOf(const Settings& s, GameInput input) { return s.keys[static_cast<int>(input)]; }
const Names& PadOf(const Settings& s, GameInput input) { return s.pad[static_cast<int>(input)]; }

// Presses `keys` in turn; gives the last outcome.
SettingsScreen::Outcome Press(SettingsScreen& screen, const std::vector<SDL_Keycode>& keys) {
  SettingsScreen::Outcome last = SettingsScreen::Outcome::Nothing;
  for (SDL_Keycode key : keys) last = screen.Key(key);
  return last;
}

constexpr SDL_Keycode kDown = SDLK_DOWN, kUp = SDLK_UP, kRight = SDLK_RIGHT, kEnter = SDLK_RETURN;

TEST(SettingsScreen, KeysChangeTheRowsTheyAreOn) {
  struct Case {
    const char* what;
    std::vector<SDL_Keycode> keys;
    WindowSettings window;
  };
  // The window values are fullscreen, scale, aspect, whole multiples, width and height. Each case
  // starts from the defaults on the top row, so the Downs pick the row: none is fullscreen, three
  // is whole multiples.
  const Case cases[] = {
      {"Enter on fullscreen", {kEnter}, {true, 0, false, false, 0, 0}},
      {"twice", {kEnter, SDLK_SPACE}, {false, 0, false, false, 0, 0}},
      {"scale up with Right", {kDown, kRight, kRight}, {false, 2, false, false, 0, 0}},
      {"scale never below auto", {kDown, SDLK_LEFT, SDLK_LEFT}, {false, 0, false, false, 0, 0}},
      {"aspect", {kDown, kDown, kEnter}, {false, 0, true, false, 0, 0}},
      {"whole multiples", {kDown, kDown, kDown, kRight}, {false, 0, false, true, 0, 0}},
      {"up from the top wraps to Close, whose Enter changes nothing",
       {kUp, kEnter},
       {false, 0, false, false, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsScreen screen(DefaultSettings());
    Press(screen, c.keys);
    EXPECT_EQ(screen.Current().window, c.window);
    EXPECT_EQ(KeysOf(screen.Current(), GameInput::kUp), KeysOf(DefaultSettings(), GameInput::kUp));
  }
}

TEST(SettingsScreen, EscapeF1AndCloseEndIt) {
  for (const std::vector<SDL_Keycode>& keys :
       {std::vector<SDL_Keycode>{SDLK_ESCAPE}, {SDLK_F1}, {kUp, kEnter}}) {
    SettingsScreen screen(DefaultSettings());
    EXPECT_EQ(Press(screen, keys), SettingsScreen::Outcome::Close);
  }
  // One screen takes all three presses: Close is only an outcome handed back, and the screen goes
  // on answering afterwards.
  SettingsScreen screen(DefaultSettings());
  EXPECT_EQ(screen.Button(SDL_CONTROLLER_BUTTON_B), SettingsScreen::Outcome::Close);
  EXPECT_EQ(screen.Button(SDL_CONTROLLER_BUTTON_BACK), SettingsScreen::Outcome::Close);
  EXPECT_EQ(screen.Key(SDLK_q), SettingsScreen::Outcome::Nothing);
}

// The rows down to an input's: the four window rows, then the inputs in order.
std::vector<SDL_Keycode> DownTo(GameInput input) {
  // Counts from a new screen, whose cursor is on the top row: input number 0 is four Downs away,
  // number 3 seven. The 4 must match the window rows above the inputs.
  return std::vector<SDL_Keycode>(4 + static_cast<int>(input), kDown);
}

TEST(SettingsScreen, AKeyCapturedForAnInputIsItsOnlyOneAndLeavesEveryOtherInput) {
  SettingsScreen screen(DefaultSettings());
  Press(screen, DownTo(GameInput::kLeft));
  Press(screen, {kEnter});
  EXPECT_TRUE(screen.Capturing());
  EXPECT_EQ(screen.Hint(), "Left: press a key, Esc cancels");
  // Outside a capture Space sets a row as Enter does; here it becomes the new key and ends the
  // capture.
  EXPECT_EQ(screen.Key(SDLK_SPACE), SettingsScreen::Outcome::Changed);
  EXPECT_FALSE(screen.Capturing());
  EXPECT_EQ(KeysOf(screen.Current(), GameInput::kLeft), Names{"Space"});
  // Space was the only key Select had, so taking it leaves an empty list.
  EXPECT_EQ(KeysOf(screen.Current(), GameInput::kSelect), Names{}) << "Space went from Select";

  // Escape cancels a capture and changes nothing; F1 and F12 are never taken.
  Press(screen, {kEnter, SDLK_F12, SDLK_F1, SDLK_ESCAPE});
  EXPECT_FALSE(screen.Capturing());
  EXPECT_EQ(KeysOf(screen.Current(), GameInput::kLeft), Names{"Space"});

  // The pad's column: Right, then a button.
  Press(screen, {kRight, kEnter});
  EXPECT_EQ(screen.Hint(), "Left: press a button, Back cancels");
  // The refused key leaves the capture running, so the button below is still taken.
  EXPECT_EQ(screen.Key(SDLK_a), SettingsScreen::Outcome::Nothing) << "a key is no button";
  EXPECT_EQ(screen.Button(SDL_CONTROLLER_BUTTON_A), SettingsScreen::Outcome::Changed);
  EXPECT_EQ(PadOf(screen.Current(), GameInput::kLeft), Names{"a"});
  EXPECT_EQ(PadOf(screen.Current(), GameInput::kSelect), Names{});

  // Defaults puts every choice back, the window's size and the speech (not on the screen) kept.
  Settings sized = screen.Current();
  sized.window.width = 800, sized.window.height = 600, sized.window.speak = true;
  SettingsScreen again(sized);
  // The first Up wraps to Close, the second reaches Defaults just above it.
  Press(again, {kUp, kUp, kEnter});
  Settings expected = DefaultSettings();
  expected.window.width = 800, expected.window.height = 600, expected.window.speak = true;
  EXPECT_EQ(again.Current(), expected);
}

TEST(SettingsScreen, ThePadMovesAndSetsAsTheArrowsAndEnterDo) {
  SettingsScreen screen(DefaultSettings(), true);
  EXPECT_EQ(screen.Hint(), "D-pad moves, A sets, B closes") << "opened by the pad's Back";
  screen.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  screen.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  // Right has raised the scale from 0 to 1, and A raises it again to 2.
  screen.Button(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(screen.Current().window.scale, 2);
  screen.Key(SDLK_LEFT);
  EXPECT_EQ(screen.Hint(), "Arrows move, Enter sets, Esc closes") << "the keyboard's turn";
}

TEST(SettingsOverlay, DrawsItsPanelOverTheDimmedGameAndLeavesTheGameAlone) {
  std::vector<uint8_t> game(kFrameWidth * kFrameHeight, 7);
  game[0] = 255;  // the game uses one of the screen's own entries
  DisplayPalette palette{};
  // Colours repeat every 64 entries, so entry 255 has exact twins at 63, 127 and 191 that can
  // stand in for it.
  for (int i = 0; i < 256; ++i) palette[i] = {static_cast<uint8_t>(i % 64), 40, 63};
  const ActivePicture shown{game.data(), kFrameWidth, kFrameHeight, 0xFF, 256};
  const std::vector<uint8_t> before = game;
  SettingsScreen screen(DefaultSettings());
  const OverlayPicture overlay = ComposeSettingsOverlay(screen, shown, palette);
  EXPECT_EQ(game, before);
  ASSERT_EQ(overlay.pixels.size(), game.size());
  // Entry 7 is {7, 40, 63}; each part is halved and rounded down.
  EXPECT_EQ(overlay.palette[7], (Rgb{3, 20, 31})) << "the game at half brightness";
  EXPECT_EQ(overlay.palette[255], (Rgb{63, 63, 63}));
  EXPECT_NE(overlay.pixels[0], 255) << "the game's entry 255 shown by its nearest other";
  EXPECT_EQ(overlay.pixels[kFrameWidth * 199 + 319], 7) << "the game beside the panel";
  const auto count = [&](uint8_t colour) {
    return std::count(overlay.pixels.begin(), overlay.pixels.end(), colour);
  };
  // The game has no 253 or 254 and its one 255 is replaced, so these counts come from the panel
  // alone. They are lower bounds, which leaves the layout some room to change.
  EXPECT_GT(count(254), 30000) << "the panel";
  EXPECT_GT(count(255), 1000) << "its text";
  EXPECT_GT(count(253), 100) << "the cursor's row";

  // Over the message mode's picture (or none) the panel stands on black.
  const OverlayPicture onBlack = ComposeSettingsOverlay(screen, ActivePicture{}, palette);
  // Entry 0 of the palette passed in is {0, 40, 63}, which would dim to {0, 20, 31}; black shows
  // that the game's colours are not used here.
  EXPECT_EQ(onBlack.pixels[0], 0);
  EXPECT_EQ(onBlack.palette[0], (Rgb{0, 0, 0}));
}

TEST(InputBindings, LookUpKeysAndButtonsAsTheSettingsSay) {
  Settings s = DefaultSettings();
  // Each assignment replaces a whole list, so default keys not named again are lost, as the Right
  // arrow and keypad 6 show below.
  s.keys[static_cast<int>(GameInput::kRight)] = {"D"};
  s.keys[static_cast<int>(GameInput::kShop)] = {"M", "S"};
  s.pad[static_cast<int>(GameInput::kSelect)] = {"x"};
  const InputBindings bindings(s);
  EXPECT_EQ(bindings.KeyInput(SDLK_d), GameInput::kRight);
  EXPECT_EQ(bindings.KeyInput(SDLK_s), GameInput::kShop);
  EXPECT_EQ(bindings.KeyInput(SDLK_UP), GameInput::kUp);
  EXPECT_EQ(bindings.KeyInput(SDLK_RIGHT), std::nullopt);
  // KeyInput finding nothing does not tell a default key that was moved away from a key that never
  // had an input; Unbound does.
  EXPECT_TRUE(bindings.Unbound(SDLK_RIGHT)) << "a default key moved away gives nothing";
  EXPECT_TRUE(bindings.Unbound(SDLK_KP_6));
  EXPECT_FALSE(bindings.Unbound(SDLK_q)) << "a key no input ever had keeps its own meaning";
  EXPECT_FALSE(bindings.Unbound(SDLK_UP));
  EXPECT_EQ(bindings.ButtonInput(SDL_CONTROLLER_BUTTON_X), GameInput::kSelect);
  EXPECT_EQ(bindings.ButtonInput(SDL_CONTROLLER_BUTTON_A), std::nullopt);
  EXPECT_EQ(bindings.ButtonInput(SDL_CONTROLLER_BUTTON_START), GameInput::kBack);
}

}  // namespace

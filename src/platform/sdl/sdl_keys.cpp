// SDL key presses as the game's key strings: a character code, or 0 and the PC keyboard's scan
// code for keys without a character.
#include "platform/sdl/sdl_keys.h"

#include <cstdint>
#include <string_view>

#include "platform/keys.h"

namespace {

// Keys without a character code: the PC keyboard's scan codes.
int ScanCodeOf(SDL_Scancode key, bool numLock) {
  // Keys are matched by their place on the keyboard, so the desktop's layout does not move them. 0
  // means no scan code, and KeyString then goes on to the character keys.
  switch (key) {
    case SDL_SCANCODE_UP: return kUpScan;
    case SDL_SCANCODE_DOWN: return kDownScan;
    case SDL_SCANCODE_LEFT: return kLeftScan;
    case SDL_SCANCODE_RIGHT: return kRightScan;
    case SDL_SCANCODE_HOME: return kHomeScan;
    case SDL_SCANCODE_END: return kEndScan;
    case SDL_SCANCODE_PAGEUP: return kPageUpScan;
    case SDL_SCANCODE_PAGEDOWN: return kPageDownScan;
    case SDL_SCANCODE_INSERT: return kInsertScan;
    case SDL_SCANCODE_DELETE: return kDeleteScan;
    case SDL_SCANCODE_F11: return kF11Scan;
    case SDL_SCANCODE_F12: return kF12Scan;
    default: break;
  }
  // F1 to F10 run in order in both numberings, so the distance from F1 carries over: F3 gives
  // kF1Scan + 2. F11 and F12 stand outside that run and have cases of their own above.
  if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10) return kF1Scan + (key - SDL_SCANCODE_F1);
  if (numLock) return 0;
  // The keypad without Num Lock is a second set of cursor keys.
  switch (key) {
    case SDL_SCANCODE_KP_8: return kUpScan;
    case SDL_SCANCODE_KP_2: return kDownScan;
    case SDL_SCANCODE_KP_4: return kLeftScan;
    case SDL_SCANCODE_KP_6: return kRightScan;
    case SDL_SCANCODE_KP_7: return kHomeScan;
    case SDL_SCANCODE_KP_1: return kEndScan;
    case SDL_SCANCODE_KP_9: return kPageUpScan;
    case SDL_SCANCODE_KP_3: return kPageDownScan;
    case SDL_SCANCODE_KP_0: return kInsertScan;
    case SDL_SCANCODE_KP_PERIOD: return kDeleteScan;
    default: return 0;
  }
}

// The character a keypad key types (Num Lock on for the digits), 0 for none.
char KeypadCharacter(SDL_Scancode key, bool numLock) {
  // These five type the same character whether Num Lock is on or off, so they are settled before
  // it is looked at.
  switch (key) {
    case SDL_SCANCODE_KP_ENTER: return '\r';
    case SDL_SCANCODE_KP_PLUS: return '+';
    case SDL_SCANCODE_KP_MINUS: return '-';
    case SDL_SCANCODE_KP_MULTIPLY: return '*';
    case SDL_SCANCODE_KP_DIVIDE: return '/';
    default: break;
  }
  if (!numLock) return 0;
  if (key == SDL_SCANCODE_KP_0) return '0';
  // SDL numbers the keypad from 1 to 9 with 0 after them, so 0 is tested apart. Keypad 5 is four
  // past KP_1 and gives '1' + 4, '5'.
  if (key >= SDL_SCANCODE_KP_1 && key <= SDL_SCANCODE_KP_9)
    return static_cast<char>('1' + (key - SDL_SCANCODE_KP_1));
  if (key == SDL_SCANCODE_KP_PERIOD) return '.';
  return 0;
}

// The shifted character of a digit or punctuation key, as on the US layout.
char Shifted(char c) {
  // The two strings pair up by position: '2' at index 1 becomes '@'. A character added to one
  // needs its partner at the same place in the other, or the lookup gives wrong characters or runs
  // past the end.
  static constexpr std::string_view kPlain = "1234567890-=[]\\;',./`";
  static constexpr std::string_view kShift = "!@#$%^&*()_+{}|:\"<>?~";
  const size_t at = kPlain.find(c);
  return at == std::string_view::npos ? c : kShift[at];
}

}  // namespace

std::string KeyString(const SDL_Keysym& sym) {
  const bool shift = (sym.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (sym.mod & KMOD_CTRL) != 0;
  const bool alt = (sym.mod & KMOD_ALT) != 0;
  const bool numLock = (sym.mod & KMOD_NUM) != 0;
  if (const char c = KeypadCharacter(sym.scancode, numLock)) return std::string(1, c);
  if (const int scan = ScanCodeOf(sym.scancode, numLock)) {
    return ScanKey(static_cast<uint8_t>(scan));
  }
  const SDL_Keycode code = sym.sym;
  switch (code) {
    case SDLK_ESCAPE: return kEscapeKey;
    case SDLK_RETURN: return kEnterKey;
    case SDLK_BACKSPACE: return "\b";
    case SDLK_TAB: return shift ? ScanKey(kShiftTabScan) : "\t";
    case SDLK_SPACE: return kSpaceKey;
    default: break;
  }
  // SDL names a letter key by its lower-case code even with Shift down, so the case is worked out
  // here. Alt is tested before Ctrl and wins when both are held.
  if (code >= SDLK_a && code <= SDLK_z) {
    const char lower = static_cast<char>(code);
    if (alt) return ScanKey(LetterScanCode(lower));
    // Ctrl with a letter gives the control codes 1 to 26: Ctrl+C is 'c' - 'a' + 1, 3.
    if (ctrl) return std::string(1, static_cast<char>(lower - 'a' + 1));
    // Shift and Caps Lock cancel out: both together give a lower-case letter.
    const bool upper = shift != ((sym.mod & KMOD_CAPS) != 0);
    return std::string(1, upper ? static_cast<char>(lower - 'a' + 'A') : lower);
  }
  // Printable ASCII apart from the space, which is returned above. With Ctrl or Alt held these
  // keys give an empty string, which HandleKeyDown drops.
  if (code > 32 && code < 127 && !ctrl && !alt) {
    const char c = static_cast<char>(code);
    return std::string(1, shift ? Shifted(c) : c);
  }
  return {};
}

const std::vector<KeyBinding>& KeyBindings() {
  // Each row refers to its key string without copying it, so the constants must outlive the table.
  // Escape has two rows because two pad buttons give it; RepeatsWhenHeld stops at the first match,
  // so rows sharing a key must agree on the last column.
  static const std::vector<KeyBinding> kBindings = {
      {kUpKey, SDL_SCANCODE_UP, SDL_CONTROLLER_BUTTON_DPAD_UP, true},
      {kDownKey, SDL_SCANCODE_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true},
      {kLeftKey, SDL_SCANCODE_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true},
      {kRightKey, SDL_SCANCODE_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true},
      {kSpaceKey, SDL_SCANCODE_SPACE, SDL_CONTROLLER_BUTTON_A, false},
      {kEscapeKey, SDL_SCANCODE_ESCAPE, SDL_CONTROLLER_BUTTON_B, false},
      {kEscapeKey, SDL_SCANCODE_ESCAPE, SDL_CONTROLLER_BUTTON_START, false},
      {kMagicShopKey, SDL_SCANCODE_M, SDL_CONTROLLER_BUTTON_Y, false},
  };
  return kBindings;
}

std::string PadButtonKey(SDL_GameControllerButton button) {
  for (const KeyBinding& binding : KeyBindings()) {
    if (binding.pad == button) return binding.key;
  }
  return {};
}

std::string StickKey(SDL_GameControllerAxis axis, bool negative) {
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) return negative ? kLeftKey : kRightKey;
  // SDL's vertical axis grows downwards, so a negative value is up.
  if (axis == SDL_CONTROLLER_AXIS_LEFTY) return negative ? kUpKey : kDownKey;
  return {};
}

bool RepeatsWhenHeld(const std::string& key) {
  // The search goes by key string, not by device, so one answer serves keyboard and pad alike.
  // Keys outside the table, such as most letters, count as not repeating here.
  for (const KeyBinding& binding : KeyBindings()) {
    if (binding.key == key) return binding.repeats;
  }
  return false;
}

// Browser key presses as the game's key strings. The browser has already applied Shift, Caps
// Lock, Num Lock and the keyboard layout to `key`, so a printable key is its own character; the
// named keys without one become the PC scan codes the window build gives.
#include "platform/web/web_keys.h"

#include <array>
#include <cstdint>

#include "platform/keys.h"

namespace {

struct NamedKey {
  std::string_view name;
  uint8_t scanCode;
};

// Keys without a character: the PC keyboard's scan codes. The keypad without Num Lock reports
// these same names, so it is a second set of cursor keys here as on the PC.
constexpr std::array<NamedKey, 22> kNamedKeys = {{
    {"ArrowUp", kUpScan},     {"ArrowDown", kDownScan},
    {"ArrowLeft", kLeftScan}, {"ArrowRight", kRightScan},
    {"Home", kHomeScan},      {"End", kEndScan},
    {"PageUp", kPageUpScan},  {"PageDown", kPageDownScan},
    {"Insert", kInsertScan},  {"Delete", kDeleteScan},
    {"F1", kF1Scan},          {"F2", kF1Scan + 1},
    {"F3", kF1Scan + 2},      {"F4", kF1Scan + 3},
    {"F5", kF1Scan + 4},      {"F6", kF1Scan + 5},
    {"F7", kF1Scan + 6},      {"F8", kF1Scan + 7},
    {"F9", kF1Scan + 8},      {"F10", kF1Scan + 9},
    {"F11", kF11Scan},        {"F12", kF12Scan},
}};
// The letter of a physical letter key ("KeyQ" gives 'q'), 0 for any other key.
char LetterOfCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<char>(code[3] - 'A' + 'a');
  }
  return 0;
}

}  // namespace

std::string BrowserKeyString(const BrowserKey& press) {
  for (const NamedKey& named : kNamedKeys) {
    if (press.key == named.name) return ScanKey(named.scanCode);
  }
  if (press.key == "Escape") return kEscapeKey;
  if (press.key == "Enter") return kEnterKey;
  if (press.key == "Backspace") return "\b";
  if (press.key == "Tab") return press.shift ? ScanKey(kShiftTabScan) : "\t";
  // With Control or Alt the browser's `key` depends on the system; the physical key decides.
  if (const char letter = LetterOfCode(press.code); letter && (press.ctrl || press.alt)) {
    if (press.alt) return ScanKey(LetterScanCode(letter));
    return std::string(1, static_cast<char>(letter - 'a' + 1));
  }
  if (press.ctrl || press.alt || press.meta) return {};
  if (press.key.size() == 1 && press.key[0] >= ' ' && press.key[0] < 127) {
    return std::string(press.key);
  }
  return {};
}

bool BrowserKeepsKey(const BrowserKey& press) {
  if (press.ctrl || press.alt || press.meta) return true;
  return press.key == "F5" || press.key == "F11" || press.key == "F12";
}

// The key strings ReadKey returns for the keys the game, its hosts, the runner and the tests name:
// one character code, or "\0" followed by the PC keyboard's scan code for a key without one.
#pragma once

#include <cstdint>
#include <string>

// The key string of a key without a character code: "\0" and its scan code.
inline std::string ScanKey(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

// The PC keyboard's scan codes of the keys without a character code, as every host gives them:
// the cursor keys and the editing keys (the keypad's keys without Num Lock give the same), the
// function keys F1 to F10 (kF1Scan onwards), F11 and F12, and Shift+Tab.
inline constexpr uint8_t kUpScan = 72;
inline constexpr uint8_t kDownScan = 80;
inline constexpr uint8_t kLeftScan = 75;
inline constexpr uint8_t kRightScan = 77;
inline constexpr uint8_t kHomeScan = 71;
inline constexpr uint8_t kEndScan = 79;
inline constexpr uint8_t kPageUpScan = 73;
inline constexpr uint8_t kPageDownScan = 81;
inline constexpr uint8_t kInsertScan = 82;
inline constexpr uint8_t kDeleteScan = 83;
inline constexpr uint8_t kF1Scan = 59;
inline constexpr uint8_t kF11Scan = 133;
inline constexpr uint8_t kF12Scan = 134;
inline constexpr uint8_t kShiftTabScan = 15;

// The scan code of a letter key, `lower` from 'a' to 'z': Alt with a letter gives "\0" and it.
constexpr uint8_t LetterScanCode(char lower) {
  constexpr uint8_t kScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  return kScan[lower - 'a'];
}

inline const std::string kUpKey = ScanKey(kUpScan);
inline const std::string kDownKey = ScanKey(kDownScan);
inline const std::string kLeftKey = ScanKey(kLeftScan);
inline const std::string kRightKey = ScanKey(kRightScan);
inline const std::string kF1Key = ScanKey(kF1Scan);
inline const std::string kEscapeKey{"\x1b"};
inline const std::string kSpaceKey{" "};
inline const std::string kEnterKey{"\r"};
// The letter that opens the magic shop from the map (the gamepad's Y gives it too).
inline const std::string kMagicShopKey{"m"};

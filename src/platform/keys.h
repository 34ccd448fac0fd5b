// The key strings ReadKey returns for the keys the game, its hosts, the runner and the tests name:
// one character code, or "\0" followed by the PC keyboard's scan code for a key without one.
#pragma once

#include <cstdint>
#include <string>

// The key string of a key without a character code: "\0" and its scan code.
inline std::string ScanKey(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

// The PC keyboard's scan codes for the cursor keys (the keypad's 8, 2, 4, 6 without Num Lock
// give the same) and F1.
inline constexpr uint8_t kUpScan = 72;
inline constexpr uint8_t kDownScan = 80;
inline constexpr uint8_t kLeftScan = 75;
inline constexpr uint8_t kRightScan = 77;
inline constexpr uint8_t kF1Scan = 59;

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

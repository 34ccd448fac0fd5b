// The browser page's own controls (the on-screen buttons of a touch screen) and the Gamepad
// API's pads as the game's key strings, with the window build's bindings: d-pad and left stick
// give the arrows, A gives space, B and Start give Escape, Y gives "m". Plain C++, so the table
// and the stick's hysteresis are tested natively; the page polls the pads and passes their state.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The page's buttons, in the order the page numbers them. A tap on the picture is Enter, a key
// for the screens that wait for any key.
enum class PageControl { Up, Down, Left, Right, A, B, M, Tap };

// The key string of a page control; empty for a number that names none.
std::string PageControlKey(int control);

// True for the keys a held control repeats: the four directions.
bool IsDirectionKey(const std::string& key);

// A control of a pad that went down or came up. `source` tells the controls apart for the
// host's repeat: apart from every page button and every other pad's controls.
struct PadChange {
  int source;
  std::string key;
  bool down;
  bool operator==(const PadChange&) const = default;
};

// The Gamepad API's standard mapping: button indices and what they give.
inline constexpr int kPadButtonA = 0, kPadButtonB = 1, kPadButtonY = 3, kPadButtonStart = 9;
inline constexpr int kPadDpadUp = 12, kPadDpadDown = 13, kPadDpadLeft = 14, kPadDpadRight = 15;

class BrowserPads {
 public:
  // The stick counts as pushed past half its travel and as let go below a quarter, as in the
  // window, so a stick resting near a threshold does not chatter.
  static constexpr double kStickPressed = 0.5;
  static constexpr double kStickReleased = 0.25;

  // Pad `pad` now has the buttons in `buttons` (bit i for the standard mapping's button i) held
  // and its left stick at (x, y), each -1..1 (y grows downwards): what changed since the last
  // state, presses after releases.
  std::vector<PadChange> Update(int pad, uint32_t buttons, double x, double y);
  // Pad `pad` was unplugged: whatever it held comes up.
  std::vector<PadChange> Remove(int pad);

 private:
  struct State {
    uint32_t buttons = 0;
    int stickX = 0, stickY = 0;  // -1, 0 or 1: which way each axis counts as pushed
  };
  std::map<int, State> pads_;
};

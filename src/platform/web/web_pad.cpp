/*
 * Turns polled pad snapshots into press and release events by comparing each one with the state
 * kept for that pad. Update checks the bound buttons, then sends each stick axis through StickWay,
 * which picks the direction, and MoveStick, which records it and emits the change. The stored
 * state advances with each call, so passing the same snapshot again gives an empty list.
 */
#include "platform/web/web_pad.h"

#include <cmath>

#include "platform/keys.h"

namespace {

// The standard mapping's buttons the game uses, and their keys.
struct PadBinding {
  int button;
  const std::string& key;
};
const PadBinding kPadBindings[] = {
    {kPadDpadUp, kUpKey},          {kPadDpadDown, kDownKey},     {kPadDpadLeft, kLeftKey},
    {kPadDpadRight, kRightKey},    {kPadButtonA, kSpaceKey},     {kPadButtonB, kEscapeKey},
    {kPadButtonStart, kEscapeKey}, {kPadButtonY, kMagicShopKey},
};

constexpr int kPadSourceBase = 0x20000;
int PadSource(int pad, int control) { return kPadSourceBase + pad * 64 + control; }
// One way of one axis of the left stick.
int StickSource(int pad, bool vertical, bool negative) {
  // Right, left, down and up become controls 32 to 35, above button bits 0..31: up on pad 1 is
  // 0x20000 + 64 + 35.
  return PadSource(pad, 32 + 2 * vertical + negative);
}
const std::string& StickKey(bool vertical, bool negative) {
  if (vertical) return negative ? kUpKey : kDownKey;
  return negative ? kLeftKey : kRightKey;
}

// Which way an axis counts as pushed now, given which way it counted before.
int StickWay(int before, double value) {
  // NaN fails both comparisons below, so without this a pushed direction would stay held.
  if (std::isnan(value)) return 0;
  if (std::fabs(value) >= BrowserPads::kStickPressed) return value < 0 ? -1 : 1;
  if (std::fabs(value) < BrowserPads::kStickReleased) return 0;
  // Between the thresholds the old way stands: 0.4 after 0.6 stays pushed, 0.4 from rest does not.
  return before;
}

void MoveStick(int pad, bool vertical, int& way, int now, std::vector<PadChange>& releases,
               std::vector<PadChange>& presses) {
  if (now == way) return;
  // A flick from left to right between two polls passes both tests, giving a release and a press.
  if (way != 0)
    releases.push_back({StickSource(pad, vertical, way < 0), StickKey(vertical, way < 0), false});
  if (now != 0)
    presses.push_back({StickSource(pad, vertical, now < 0), StickKey(vertical, now < 0), true});
  way = now;
}

}  // namespace

std::string PageControlKey(int control) {
  switch (static_cast<PageControl>(control)) {
    case PageControl::Up: return kUpKey;
    case PageControl::Down: return kDownKey;
    case PageControl::Left: return kLeftKey;
    case PageControl::Right: return kRightKey;
    case PageControl::A: return kSpaceKey;
    case PageControl::B: return kEscapeKey;
    case PageControl::M: return kMagicShopKey;
    case PageControl::Tap: return kEnterKey;
  }
  return {};
}

bool IsDirectionKey(const std::string& key) {
  return key == kUpKey || key == kDownKey || key == kLeftKey || key == kRightKey;
}

std::vector<PadChange> BrowserPads::Update(int pad, uint32_t buttons, double x, double y) {
  // A pad number seen for the first time starts at rest, so buttons already held are reported as
  // presses.
  State& state = pads_[pad];
  std::vector<PadChange> releases, presses;
  for (const PadBinding& binding : kPadBindings) {
    const uint32_t bit = uint32_t{1} << binding.button;
    if ((state.buttons & bit) == (buttons & bit)) continue;
    auto& list = (buttons & bit) ? presses : releases;
    list.push_back({PadSource(pad, binding.button), binding.key, (buttons & bit) != 0});
  }
  state.buttons = buttons;
  MoveStick(pad, false, state.stickX, StickWay(state.stickX, x), releases, presses);
  MoveStick(pad, true, state.stickY, StickWay(state.stickY, y), releases, presses);
  releases.insert(releases.end(), presses.begin(), presses.end());
  return releases;
}

std::vector<PadChange> BrowserPads::Remove(int pad) {
  // The zero state releases everything held; erasing must come after, since Update looks the entry
  // up.
  std::vector<PadChange> changes = Update(pad, 0, 0, 0);
  pads_.erase(pad);
  return changes;
}

// The hero's status window and the number text every number of the interface is written in.
#include "ui/status.h"

#include <string>

#include "game/game_state.h"
#include "game/view.h"
#include "platform/announce.h"
#include "ui/font.h"
#include "ui/windows.h"

std::string NumberText(int16_t value) {
  // Widened first, so -32768 has a magnitude to print.
  const int32_t wide = value;
  const std::string digits = std::to_string(wide < 0 ? -wide : wide);
  return (wide < 0 ? "-" : " ") + digits;
}

void StatusScreen() {
  const std::string lines[] = {
      "Hit Points:" + NumberText(HitPoints) + "/" + NumberText(MaxHitPoints),
      "Magic Points:" + NumberText(MagicPoints) + "/" + NumberText(MaxMagicPoints),
      "Experance Points:" + NumberText(Experience),
      "Level:" + NumberText(Level),
      "Agility:" + NumberText(Agility),
      "Strength:" + NumberText(Strength),
      "Gold:" + NumberText(Gold),
  };
  DrawFramedBox(125, 0, 280, 78);
  int16_t y = 5;
  for (const std::string& line : lines) {
    DrawText(line, 15, 130, y, 1);
    Announce(line);
    y = static_cast<int16_t>(y + 10);
  }
  WaitForKey();
  DrawView();
  RedrawMenu = true;
}

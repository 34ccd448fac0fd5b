// Prints the key script the browser tests play, in the runner's script form: the title page,
// Enter, a walk to the castle's door, the castle, a talk with the king, Quit and the credits, and
// a key that ends the game. The walks are worked out from the map files in the data directory
// given, so the script keeps its course when the maps are redrawn.
#include <iostream>
#include <string>

#include "play/play_data.h"

namespace {

constexpr int kCastleDoor = 200;  // the overworld's warp into the castle's ground floor
constexpr int kKing = 1001;       // the king's cell in the castle

struct Walker {
  std::string dataDir;
  MapFile map;
  Cell hero;

  void Enter(const std::string& name) {
    map = ReadMap(DataPath("maps/" + name + ".map", dataDir));
    hero = {map.viewX + 10, map.viewY + 6};
  }
  void Keys(const std::vector<int>& walk) {
    for (const int w : walk) {
      std::cout << kWays[w].token << "\n";
      hero = {hero.first + kWays[w].dx, hero.second + kWays[w].dy};
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tour_script DATA_DIR\n";
    return 2;
  }
  Walker w{argv[1], {}, {}};
  w.Enter("gwendor");
  std::cout << "snap:title\nenter\nsnap:map\n";
  const auto toDoor =
      ShortestWalk(w.map, w.hero, kCastleDoor, [&](Cell c) { return w.map.At(c) == kCastleDoor; });
  if (!toDoor) {
    std::cerr << "tour_script: no way to the castle door\n";
    return 1;
  }
  // The first step is looked at while it slides.
  w.Keys({toDoor->front()});
  std::cout << "snap:first_step\n";
  w.Keys({toDoor->begin() + 1, toDoor->end()});
  std::cout << "snap:castle\n";
  w.Enter("castle1");
  int turn = -1;
  const auto toKing = ShortestWalk(w.map, w.hero, -1, [&](Cell c) {
    for (int k = 0; k < 4; ++k) {
      if (w.map.At({c.first + kWays[k].dx, c.second + kWays[k].dy}) == kKing) {
        turn = k;
        return true;
      }
    }
    return false;
  });
  if (!toKing) {
    std::cerr << "tour_script: no way to the king\n";
    return 1;
  }
  w.Keys(*toKing);
  // The king's cell cannot be entered: the key only turns the hero to face him.
  std::cout << kWays[turn].token << "\nsnap:face_king\nesc\nsnap:menu\nspace\n";
  int waits = 0;
  for (const TalkRow& row : TalkRows(1)) {
    if (row.marker == '@') break;
    if (row.marker == '*') std::cout << "snap:king_wait" << ++waits << "\nspace\n";
  }
  // After the talk the menu is back on Talk; Quit is the last item of the second column.
  std::cout << "snap:king_done\nright\ndown\ndown\ndown\nsnap:on_quit\nspace\nsnap:credits\n"
               "k\nsnap:never\n";
  return 0;
}

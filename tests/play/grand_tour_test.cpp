// The grand tour: one play from the title page to the credits that uses every menu item, the
// magic shop from the map and from the town's counter, both talks in the castle, and every warp
// of the four maps. The walks are worked out here from the map files as they are now (the
// shortest way over cells the hero can enter), so the tour keeps its course when the maps are
// redrawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "play/play_data.h"
#include "play/play_support.h"

namespace {

// The rows of talk `entry` of diag.dat up to its "@", and how many of them wait for a key
// ("*").
struct Talk {
  std::vector<std::string> rows;
  int waits = 0;
};
Talk ReadTalk(int entry) {
  Talk talk;
  for (const TalkRow& row : TalkRows(entry)) {
    if (row.marker == '@') break;
    talk.rows.push_back(row.text);
    talk.waits += row.marker == '*';
  }
  return talk;
}

// ---- what a snapshot shows ----

// The framed window DrawFramedBox draws: rings of colours 24, 28 and 30, blue (1) inside.
::testing::AssertionResult FramedWindow(const RgbImage& png, const Snapshot& snap, int x1, int y1,
                                        int x2, int y2) {
  const int x2c = std::min(x2, png.width - 1);
  const struct {
    int x, y, colour;
  } probes[] = {{x1, y1, 24},          {x2c, y2, 24},        {x1 + 1, y1 + 1, 28},
                {x2c - 1, y2 - 1, 28}, {x1 + 2, y1 + 2, 30}, {x2c - 2, y2 - 2, 30},
                {x2c - 3, y2 - 3, 1}};
  for (const auto& p : probes)
    if (png.At(p.x, p.y) != Shown(snap, p.colour))
      return ::testing::AssertionFailure()
             << "(" << p.x << "," << p.y << ") is not colour " << p.colour;
  return ::testing::AssertionSuccess();
}

// ---- the routes ----

// The tour's script, written as it goes, and the places the hero must be at its stops.
struct Arrival {
  std::string snap, mapName;
  int viewX, viewY;
};
struct FacingStop {
  std::string snap;
  Cell hero;
  int facing, code;
};

class Tour {
 public:
  explicit Tour(const std::string& firstMap) { Enter(firstMap, std::nullopt); }

  void Line(const std::string& tokens) { script_ += tokens + "\n"; }
  void Snap(const std::string& name) {
    Line("snap:" + name);
    snaps_.push_back(name);
  }
  const std::vector<std::string>& Snaps() const { return snaps_; }
  const std::string& Script() const { return script_; }
  const std::vector<Arrival>& Arrivals() const { return arrivals_; }
  const std::vector<FacingStop>& Facings() const { return facings_; }

  // Walks onto the nearest cell of `warp` and snaps the arrival in `next`, at its stored view
  // or at `view`.
  ::testing::AssertionResult TakeWarp(int warp, const std::string& next,
                                      std::optional<std::pair<int, int>> view) {
    const auto walk = ShortestWalk(map_, hero_, warp, [&](Cell c) { return map_.At(c) == warp; });
    if (!walk) return ::testing::AssertionFailure() << "no way to warp " << warp << " in " << name_;
    Keys(*walk);
    Enter(next, view);
    const int under = map_.At(hero_);
    if (!Enterable(under) || IsWarp(under))
      return ::testing::AssertionFailure() << "warp " << warp << " lands on code " << under;
    return ::testing::AssertionSuccess();
  }

  // Walks next to a cell of `code`, turns to face it and snaps `snap`.
  ::testing::AssertionResult Face(int code, const std::string& snap) {
    int turn = -1;
    const auto walk = ShortestWalk(map_, hero_, -1, [&](Cell c) {
      for (int w = 0; w < 4; ++w)
        if (map_.At({c.first + kWays[w].dx, c.second + kWays[w].dy}) == code) {
          turn = w;
          return true;
        }
      return false;
    });
    if (!walk) return ::testing::AssertionFailure() << "no way to face " << code << " in " << name_;
    Keys(*walk);
    Line(kWays[turn].token);  // the cell ahead cannot be entered: the hero only turns
    Snap(snap);
    facings_.push_back({snap, hero_, kWays[turn].facing, code});
    return ::testing::AssertionSuccess();
  }

 private:
  void Keys(const std::vector<int>& walk) {
    // One key a line: each step's key comes when the game asks for the next.
    for (const int w : walk) {
      Line(kWays[w].token);
      hero_ = {hero_.first + kWays[w].dx, hero_.second + kWays[w].dy};
    }
  }
  void Enter(const std::string& name, std::optional<std::pair<int, int>> view) {
    name_ = name;
    map_ = ReadMap(DataPath("maps/" + name + ".map"));
    const auto [x, y] = view.value_or(std::pair{map_.viewX, map_.viewY});
    hero_ = {x + 10, y + 6};
    const std::string snap = "arrive" + std::to_string(arrivals_.size()) + "_" + name;
    Snap(snap);
    arrivals_.push_back({snap, "maps\\" + name + ".map", x, y});
  }

  std::string script_, name_;
  MapFile map_;
  Cell hero_;
  std::vector<Arrival> arrivals_;
  std::vector<FacingStop> facings_;
  std::vector<std::string> snaps_;  // in the order they are taken
};

// The menu's items where its cursor points at them.
struct MenuItem {
  int x, y;
};
constexpr MenuItem kTalk{8, 8}, kStatus{8, 16}, kEquip{8, 24}, kDoor{8, 32}, kSpell{66, 8},
    kItem{66, 16}, kSearch{66, 24}, kQuit{66, 32};

std::string CursorKeys(MenuItem from, MenuItem to) {
  std::string keys;
  for (int x = from.x; x != to.x; x += (to.x > x ? 58 : -58))
    keys += to.x > x ? "right\n" : "left\n";
  for (int y = from.y; y != to.y; y += (to.y > y ? 8 : -8)) keys += to.y > y ? "down\n" : "up\n";
  return keys;
}

// The messages of the menu's items, each on its own item, in the order the tour chooses them.
struct MessageVisit {
  const char* name;
  MenuItem item;
  const char* first;
  const char* second;  // "" when the message has one line
};
const MessageVisit kMessages[] = {
    {"equip", kEquip, "Equip is not programmed yet :(", ""},
    {"door", kDoor, "There is no door in that direction.", ""},
    {"spell", kSpell, "You know no spells.", ""},
    {"item", kItem, "You aren't holding anything.", ""},
    {"search", kSearch, "You search the ground around your feet.", "And find nothing of interest."},
    {"noone", kTalk, "There is no one to talk to there.", ""},
};

// A talk with `who`: the menu, Talk, then one key a waiting row; a snapshot at each wait and
// after the last key.
void TalkThrough(Tour& tour, const std::string& who, int waits) {
  tour.Line("esc");
  tour.Snap(who + "_menu");
  tour.Line("space");
  for (int i = 1; i <= waits; ++i) {
    tour.Snap(who + "_wait" + std::to_string(i));
    tour.Line("space");
  }
  tour.Snap(who + "_done");
  tour.Line("esc");
}

void CheckTalk(const std::string& out, const std::string& who, int code, const Talk& talk) {
  SCOPED_TRACE(who);
  const Snapshot faced = LoadSnapshot(out, "face_" + who);
  const Snapshot menu = LoadSnapshot(out, who + "_menu");
  const uint32_t white = Shown(menu, 15);
  EXPECT_TRUE(FramedWindow(LoadSnapshotPng(out, who + "_menu"), menu, 0, 0, 115, 45));
  for (int i = 1; i <= talk.waits; ++i) {
    const std::string name = who + "_wait" + std::to_string(i);
    const Snapshot wait = LoadSnapshot(out, name);
    const RgbImage png = LoadSnapshotPng(out, name);
    EXPECT_EQ(wait.Number("draws"), menu.Number("draws")) << "still talking at " << name;
    EXPECT_TRUE(FramedWindow(png, wait, 0, 140, 320, 190)) << name;
    EXPECT_TRUE(FramedWindow(png, wait, 0, 0, 115, 45)) << "the menu stays above the talk";
    if (i == 1) {
      EXPECT_EQ(wait.Number("FrontTile"), code) << "Talk reads the cell ahead";
      EXPECT_TRUE(ShowsText(png, talk.rows.at(0), 5, 145, white));
    }
    EXPECT_GT(wait.Real("time_ms"),
              LoadSnapshot(out, i == 1 ? who + "_menu" : who + "_wait" + std::to_string(i - 1))
                  .Real("time_ms"))
        << "each row is typed";
  }
  // The last key ends the talk: the view is drawn again and the menu comes back on Talk.
  const Snapshot done = LoadSnapshot(out, who + "_done");
  const RgbImage donePng = LoadSnapshotPng(out, who + "_done");
  EXPECT_EQ(done.Number("draws"), menu.Number("draws") + 1);
  EXPECT_EQ(done.Number("RedrawMenu"), 0);
  EXPECT_EQ(done.Number("CursorX"), 8);
  EXPECT_EQ(done.Number("CursorY"), 8);
  EXPECT_TRUE(PointerAt(donePng, done, 8, 8));
  EXPECT_TRUE(ShowsText(donePng, "Talk", 19, 8, white));
  EXPECT_TRUE(SameViewBesideHero(donePng, LoadSnapshotPng(out, "face_" + who), 46, done))
      << "below the menu the view is as it was before the talk";
  EXPECT_EQ(done.Number("ViewX"), faced.Number("ViewX"));
  EXPECT_EQ(done.Number("ViewY"), faced.Number("ViewY"));
}

void CheckShop(const std::string& out, const std::string& name) {
  SCOPED_TRACE(name);
  const Snapshot snap = LoadSnapshot(out, name);
  const RgbImage png = LoadSnapshotPng(out, name);
  const uint32_t white = Shown(snap, 15);
  EXPECT_TRUE(ShowsText(png, "Welcome to the Magic Shop.", 5, 145, white));
  EXPECT_TRUE(ShowsText(png, "What can I do for you?", 5, 155, white));
  EXPECT_TRUE(ShowsText(png, "Inform", 239, 95, white));
  EXPECT_TRUE(ShowsText(png, "Save", 239, 105, white));
  EXPECT_TRUE(ShowsText(png, "Exit", 239, 115, white));
  EXPECT_TRUE(FramedWindow(png, snap, 225, 90, 280, 127));
  EXPECT_TRUE(FramedWindow(png, snap, 0, 140, 320, 190));
  // The shop's pointer lives in the menu's cursor variables, x in CursorY.
  EXPECT_EQ(snap.Number("CursorY"), 230);
  EXPECT_EQ(snap.Number("CursorX"), 95);
  EXPECT_TRUE(PointerAt(png, snap, 230, 95));
}

// ---- the tour ----

struct TourPlan {
  Tour tour{"gwendor"};
  Talk king = ReadTalk(1), advisor = ReadTalk(2);
};

::testing::AssertionResult WriteTour(TourPlan& plan) {
  Tour& t = plan.tour;
  // The first view is arrive0 (the tour's first stop). The menu: every item in turn.
  t.Line("esc");
  t.Snap("menu");
  t.Line(CursorKeys(kTalk, kStatus) + "space");
  t.Snap("status");
  t.Line("space");
  t.Snap("status_back");
  MenuItem cursor = kStatus;
  for (const MessageVisit& m : kMessages) {
    t.Line(CursorKeys(cursor, m.item) + "space");
    t.Snap(m.name);
    t.Line("space");
    if (*m.second) {
      t.Snap(std::string(m.name) + "_second");
      t.Line("space");
    }
    t.Snap(std::string(m.name) + "_back");
    cursor = m.item;
  }
  t.Line("esc");
  t.Snap("menu_closed");
  // The shop from the map: Inform, Save, Exit.
  t.Line("m");
  t.Snap("shop");
  t.Line("space");
  t.Snap("inform");
  t.Line("space");
  t.Line("down");
  t.Line("space");
  t.Snap("save");
  t.Line("space");
  t.Line("down");
  t.Line("space");
  t.Snap("shop_left");

  if (auto r = t.TakeWarp(200, "castle1", std::nullopt); !r) return r;
  if (auto r = t.Face(1001, "face_king"); !r) return r;
  TalkThrough(t, "king", plan.king.waits);
  if (auto r = t.Face(1002, "face_advisor"); !r) return r;
  TalkThrough(t, "advisor", plan.advisor.waits);
  if (auto r = t.TakeWarp(400, "castle2", std::pair{2, 6}); !r) return r;
  if (auto r = t.TakeWarp(401, "castle1", std::pair{-2, -2}); !r) return r;
  if (auto r = t.TakeWarp(300, "gwendor", std::pair{28, 29}); !r) return r;
  if (auto r = t.TakeWarp(201, "town1", std::pair{4, 23}); !r) return r;
  if (auto r = t.Face(2000, "face_counter"); !r) return r;
  t.Line("esc");
  t.Snap("counter_menu");
  t.Line("space");
  t.Snap("counter_shop");
  t.Line("down");
  t.Line("down");
  t.Line("space");
  t.Snap("counter_left");
  t.Line("esc");
  if (auto r = t.TakeWarp(301, "gwendor", std::pair{10, 33}); !r) return r;
  // Quit: the credits, then any key ends the game; the last line is never taken.
  t.Line("esc");
  t.Line(CursorKeys(kTalk, kQuit));
  t.Snap("on_quit");
  t.Line("space");
  t.Snap("credits");
  t.Line("k");
  t.Snap("never");
  return ::testing::AssertionSuccess();
}

// The title page, written before the first view, then any key, then the tour.
std::string FullScript(const TourPlan& plan) { return "snap:title\nx\n" + plan.tour.Script(); }

// Every arrival: its map, its view (so the hero on the arrival cell), the game's palette after
// the fade in; every stop in front of someone: the hero's cell and the way he faces.
void CheckStops(const std::string& out, const Tour& tour, const Snapshot& first) {
  for (const Arrival& a : tour.Arrivals()) {
    SCOPED_TRACE(a.snap);
    const Snapshot snap = LoadSnapshot(out, a.snap);
    EXPECT_EQ(snap.String("mode"), "graphics");
    EXPECT_EQ(snap.String("map"), a.mapName);
    EXPECT_EQ(snap.Number("ViewX"), a.viewX);
    EXPECT_EQ(snap.Number("ViewY"), a.viewY);
    EXPECT_EQ(snap.Number("ScrollOffset"), 0);
    EXPECT_EQ(snap.palette, first.palette);
  }
  for (const FacingStop& f : tour.Facings()) {
    SCOPED_TRACE(f.snap);
    const Snapshot snap = LoadSnapshot(out, f.snap);
    EXPECT_EQ(snap.Number("ViewX") + 10, f.hero.first);
    EXPECT_EQ(snap.Number("ViewY") + 6, f.hero.second);
    EXPECT_EQ(snap.Number("Facing"), f.facing);
  }
}

// The menu over the first view, each item's window, and the menu back after each.
void CheckMenuItems(const std::string& out, const Snapshot& first, const RgbImage& firstPng) {
  const uint32_t white = Shown(first, 15);
  const Snapshot menu = LoadSnapshot(out, "menu");
  const RgbImage menuPng = LoadSnapshotPng(out, "menu");
  EXPECT_TRUE(FramedWindow(menuPng, menu, 0, 0, 115, 45));
  EXPECT_TRUE(PointerAt(menuPng, menu, 8, 8));
  EXPECT_TRUE(ShowsText(menuPng, "Quit", 75, 32, white));
  const RgbImage status = LoadSnapshotPng(out, "status");
  EXPECT_TRUE(FramedWindow(status, LoadSnapshot(out, "status"), 125, 0, 280, 78));
  EXPECT_TRUE(ShowsText(status, "Level: " + std::to_string(menu.Number("Level")), 130, 35, white));
  EXPECT_TRUE(ShowsText(status, "Gold: " + std::to_string(menu.Number("Gold")), 130, 65, white));
  int64_t draws = menu.Number("draws");
  const auto checkBack = [&](const std::string& name, MenuItem item) {
    SCOPED_TRACE(name);
    const Snapshot back = LoadSnapshot(out, name);
    const RgbImage png = LoadSnapshotPng(out, name);
    EXPECT_EQ(back.Number("draws"), draws + 1) << "the view is drawn again under the menu";
    EXPECT_EQ(back.Number("RedrawMenu"), 0);
    EXPECT_EQ(back.Number("CursorX"), item.x);
    EXPECT_EQ(back.Number("CursorY"), item.y);
    EXPECT_TRUE(PointerAt(png, back, item.x, item.y));
    EXPECT_TRUE(FramedWindow(png, back, 0, 0, 115, 45));
    EXPECT_EQ(SameViewBesideHero(png, menuPng, 0, back), item.x == 8 && item.y == 8)
        << "the picture is the opened menu's exactly when the cursor is on Talk";
    draws = back.Number("draws");
  };
  checkBack("status_back", kStatus);
  for (const MessageVisit& m : kMessages) {
    SCOPED_TRACE(m.name);
    const RgbImage png = LoadSnapshotPng(out, m.name);
    EXPECT_TRUE(ShowsText(png, m.first, 5, 145, white));
    EXPECT_TRUE(FramedWindow(png, LoadSnapshot(out, m.name), 0, 140, 320, 190));
    if (*m.second) {
      const RgbImage second = LoadSnapshotPng(out, std::string(m.name) + "_second");
      EXPECT_FALSE(ShowsText(png, m.second, 5, 155, white));
      EXPECT_TRUE(ShowsText(second, m.second, 5, 155, white));
    }
    checkBack(std::string(m.name) + "_back", m.item);
  }
  // Escape closes the menu: the plain view as it was first shown.
  EXPECT_TRUE(SameViewBesideHero(LoadSnapshotPng(out, "menu_closed"), firstPng, 0, first));
}

// The shop from the map (Inform, Save, Exit) and from the town's counter through Talk, after
// which the menu is back on Talk.
void CheckShops(const std::string& out, const Snapshot& first, const RgbImage& firstPng) {
  const uint32_t white = Shown(first, 15);
  CheckShop(out, "shop");
  const Snapshot shop = LoadSnapshot(out, "shop");
  const std::string need =
      std::to_string(shop.Number("NextLevelExperience") - shop.Number("Experience"));
  EXPECT_TRUE(ShowsText(LoadSnapshotPng(out, "inform"),
                        "Brek, You need " + need + " More experance points to reach", 5, 145,
                        white));
  EXPECT_TRUE(
      ShowsText(LoadSnapshotPng(out, "save"), "Save is not programmed yet :(", 5, 145, white));
  EXPECT_EQ(LoadSnapshot(out, "shop_left").Number("draws"), shop.Number("draws") + 1);
  EXPECT_TRUE(SameViewBesideHero(LoadSnapshotPng(out, "shop_left"), firstPng, 0, first));

  const Snapshot counterMenu = LoadSnapshot(out, "counter_menu");
  CheckShop(out, "counter_shop");
  EXPECT_EQ(LoadSnapshot(out, "counter_shop").Number("FrontTile"), 2000);
  const Snapshot left = LoadSnapshot(out, "counter_left");
  const RgbImage leftPng = LoadSnapshotPng(out, "counter_left");
  EXPECT_EQ(left.Number("CursorX"), 8);
  EXPECT_EQ(left.Number("CursorY"), 8);
  EXPECT_EQ(left.Number("RedrawMenu"), 0);
  EXPECT_EQ(left.Number("draws"), counterMenu.Number("draws") + 1);
  EXPECT_TRUE(PointerAt(leftPng, left, 8, 8));
  EXPECT_TRUE(SameViewBesideHero(leftPng, LoadSnapshotPng(out, "counter_menu"), 0, left));
}

// Quit: the credits, and the game ended on the next key with nothing drawn after them.
void CheckEnding(const std::string& out, const Snapshot& first) {
  const Snapshot onQuit = LoadSnapshot(out, "on_quit");
  EXPECT_TRUE(PointerAt(LoadSnapshotPng(out, "on_quit"), onQuit, kQuit.x, kQuit.y));
  const Snapshot credits = LoadSnapshot(out, "credits");
  EXPECT_EQ(credits.palette, first.palette);
  EXPECT_TRUE(ShowsText(LoadSnapshotPng(out, "credits"), "Thanks for Playing Glimmerbrand!", 64, 10,
                        Shown(credits, 14)));
  const Snapshot end = LoadSnapshot(out, "end");
  EXPECT_EQ(end.Number("draws"), credits.Number("draws"));
  EXPECT_FALSE(std::ifstream(out + "/never.json").good());
}

// Along the whole tour: the game's palette at every stop (each fade has run to its end), a
// virtual clock that never goes back, and fades that take frames at every warp.
void CheckAlongTheWay(const std::string& out, const Tour& tour, const Snapshot& first) {
  std::set<std::string> arrivals;
  for (const Arrival& a : tour.Arrivals()) arrivals.insert(a.snap);
  const auto& snaps = tour.Snaps();
  for (size_t i = 1; i + 1 < snaps.size(); ++i) {  // the last, "never", is not taken
    const Snapshot before = LoadSnapshot(out, snaps[i - 1]), after = LoadSnapshot(out, snaps[i]);
    EXPECT_EQ(after.palette, first.palette) << snaps[i];
    EXPECT_GE(after.Real("time_ms"), before.Real("time_ms")) << snaps[i];
    EXPECT_GE(after.Number("frames"), before.Number("frames")) << snaps[i];
    if (arrivals.count(snaps[i])) {
      EXPECT_GT(after.Number("frames"), before.Number("frames")) << snaps[i];
    }
  }
}

TEST(GrandTour, FromTheTitleThroughEveryMapMenuTalkAndShopToTheCredits) {
  TourPlan plan;
  ASSERT_TRUE(WriteTour(plan));
  ASSERT_GE(plan.king.waits, 1);
  ASSERT_GE(plan.advisor.waits, 1);
  const PlayRun run = Play(FullScript(plan));
  const std::string& out = run.outDir;
  EXPECT_EQ(run.status, 0);

  const auto gamePalette = PaletteEntries(DataPath("nmedia.pal"));
  ASSERT_EQ(gamePalette.size(), 256u);
  const std::string& firstName = plan.tour.Arrivals().front().snap;
  const Snapshot first = LoadSnapshot(out, firstName);
  const RgbImage firstPng = LoadSnapshotPng(out, firstName);
  EXPECT_EQ(first.palette, gamePalette);
  // The title page comes before, in the display's own palette.
  const Snapshot title = LoadSnapshot(out, "title");
  EXPECT_TRUE(ShowsText(LoadSnapshotPng(out, "title"), "Press any key to start.", 91, 160,
                        Shown(title, 14)));
  EXPECT_NE(title.palette, first.palette);

  CheckStops(out, plan.tour, first);
  CheckMenuItems(out, first, firstPng);
  CheckShops(out, first, firstPng);
  CheckTalk(out, "king", 1001, plan.king);
  CheckTalk(out, "advisor", 1002, plan.advisor);
  CheckEnding(out, first);
  CheckAlongTheWay(out, plan.tour, first);

  const Snapshot end = LoadSnapshot(out, "end");
  RecordProperty("time_ms", std::to_string(end.Real("time_ms")));
  RecordProperty("frames", std::to_string(end.Number("frames")));
}

}  // namespace

// The names heard on arriving on a map: the four maps by name, however their file is spelled,
// and any other by its file's stem.
#include <gtest/gtest.h>

#include <string>

#include "game/map_names.h"

namespace {

TEST(MapNames, EachMapHasANameAndAnyOtherIsCalledByItsStem) {
  const struct {
    const char* file;
    const char* title;
  } cases[] = {
      {"maps\\gwendor.map", "Gwendor"},
      {"maps\\castle1.map", "Castle Gwendor"},
      {"maps\\castle2.map", "Castle Gwendor, the upper hall"},
      {"maps\\town1.map", "The town"},
      {"MAPS\\TOWN1.MAP", "The town"},  // names are matched without regard to case
      {"maps/castle1.map", "Castle Gwendor"},
      {"town1.map", "The town"},
      {"maps\\castle9.map", "castle9"},
      {"maps\\Cave.Deep.map", "cave"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MapTitle(c.file), c.title) << c.file;
}

}  // namespace

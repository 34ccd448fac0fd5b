// The window host's choice of present path from the player's hints, Mesa's switches and what
// the window system offers, without a window.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_present_choice.h"

namespace {

using enum PresentChoice;

// Checks which present path ChoosePresent picks from a PresentFacts value alone, with no display
// opened. The small helpers build those facts: X11 makes a starting set, and With and Mesa each
// take a copy, fill in two switches and return it, so calls nest inside a table row. The first
// test covers the hints and the second the facts that decide when no hint is given.
struct Case {
  const char* what;
  PresentFacts facts;
  PresentChoice expected;
};

// Sets no hint and no Mesa switch, so a row built on it alone shows the choice made from the
// driver and the GPU.
PresentFacts X11(bool gpu) { return {.videoDriver = "x11", .directGpu = gpu}; }

// A null pointer stands for a hint that is not set, an empty string for one set to nothing; the
// rows expect both to count the same.
PresentFacts With(PresentFacts facts, const char* acceleration, const char* renderDriver) {
  facts.framebufferAcceleration = acceleration;
  facts.renderDriver = renderDriver;
  return facts;
}

PresentFacts Mesa(PresentFacts facts, const char* software, const char* indirect) {
  facts.glAlwaysSoftware = software;
  facts.glAlwaysIndirect = indirect;
  return facts;
}

// The acceleration hint outranks the render driver: "1" over "software" gives Renderer, "0" over
// "opengl" gives Surface. The rows with an empty hint have no GPU, so they would turn from Surface
// to Renderer if the empty text were taken for a renderer's name.
TEST(SdlPresentChoice, ThePlayersHintsComeFirstAndMeanWhatSdlSays) {
  const Case cases[] = {
      {"acceleration 0", With(X11(true), "0", nullptr), Surface},
      {"acceleration false", With(X11(true), "false", nullptr), Surface},
      {"acceleration FALSE", With(X11(true), "FALSE", nullptr), Surface},
      {"acceleration 1 without a GPU", With(X11(false), "1", nullptr), Renderer},
      {"acceleration named renderer", With(X11(false), "opengl", nullptr), Renderer},
      {"acceleration 1 over software", With(X11(false), "1", "software"), Renderer},
      {"acceleration 0 over opengl", With(X11(true), "0", "opengl"), Surface},
      {"acceleration empty is unset", With(X11(false), "", nullptr), Surface},
      {"software renderer with a GPU", With(X11(true), nullptr, "software"), Surface},
      {"software renderer, any case", With(X11(true), nullptr, "Software"), Surface},
      {"opengl named without a GPU", With(X11(false), nullptr, "opengl"), Renderer},
      {"opengles2 named with a GPU", With(X11(true), nullptr, "opengles2"), Renderer},
      {"render driver empty is unset", With(X11(false), nullptr, ""), Surface},
  };
  for (const Case& c : cases) EXPECT_EQ(ChoosePresent(c.facts), c.expected) << c.what;
}

// Either Mesa switch is enough to rule the renderer out, even with directGpu true. The kmsdrm row
// leaves directGpu at its default and still expects AskRenderer.
TEST(SdlPresentChoice, TheRendererIsAskedOnlyWhereAGpuCanDraw) {
  const Case cases[] = {
      {"x11 without direct rendering", X11(false), Surface},
      {"x11 with direct rendering", X11(true), AskRenderer},
      {"Mesa told software (1)", Mesa(X11(true), "1", nullptr), Surface},
      {"Mesa told software (true)", Mesa(X11(true), "true", nullptr), Surface},
      {"Mesa told software (Yes)", Mesa(X11(true), "Yes", nullptr), Surface},
      {"Mesa told not software (0)", Mesa(X11(true), "0", nullptr), AskRenderer},
      {"Mesa told not software (no)", Mesa(X11(true), "no", nullptr), AskRenderer},
      {"Mesa told indirect", Mesa(X11(true), nullptr, "1"), Surface},
      {"Mesa told not indirect", Mesa(X11(true), "false", "0"), AskRenderer},
      {"wayland with a render node", {.videoDriver = "wayland", .directGpu = true}, AskRenderer},
      {"wayland without one", {.videoDriver = "wayland", .directGpu = false}, Surface},
      {"dummy shows nothing", {.videoDriver = "dummy"}, Surface},
      {"offscreen shows nothing", {.videoDriver = "offscreen"}, Surface},
      {"another window system asks", {.videoDriver = "kmsdrm"}, AskRenderer},
  };
  for (const Case& c : cases) EXPECT_EQ(ChoosePresent(c.facts), c.expected) << c.what;
}

}  // namespace

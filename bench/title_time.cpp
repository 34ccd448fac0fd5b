// How long the window program takes from its start to the title page on the screen: starts the
// game on $DISPLAY and watches the screen until a pixel of the title's yellow (#FFFF55) shows
// in the band of the centred window where the title's first line is drawn. Prints the game's
// process id and the milliseconds; the game keeps running for its caller to measure and end.
//   glimmer_title_time GAME [ARGUMENTS...]   (GAME's output goes to GAME_STDOUT, GAME_STDERR)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace {

double NowMillis() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool ShowsTitle(Display* display, int x, int y, int width, int height) {
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool found = false;
  for (int j = 0; j < height && !found; ++j) {
    for (int i = 0; i < width && !found; ++i) {
      found = (XGetPixel(image, i, j) & 0xFFFFFF) == 0xFFFF55;
    }
  }
  XDestroyImage(image);
  return found;
}

const char* OutputFile(const char* name) {
  const char* path = std::getenv(name);
  return path && *path ? path : "/dev/null";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: glimmer_title_time GAME [ARGUMENTS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "glimmer_title_time: no display\n");
    return 2;
  }
  // The default window, 960x720, centred; the title's first line is in its top ninth.
  const int x = DisplayWidth(display, 0) / 2 - 480, y = DisplayHeight(display, 0) / 2 - 360;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, OutputFile("GAME_STDOUT"),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, OutputFile("GAME_STDERR"),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t game = 0;
  const double start = NowMillis();
  if (posix_spawn(&game, argv[1], &files, nullptr, argv + 1, environ) != 0) {
    std::perror("glimmer_title_time: cannot start the game");
    return 2;
  }
  while (!ShowsTitle(display, x, y, 960, 80)) {
    if (NowMillis() - start > 20000) {
      std::printf("%d timeout\n", static_cast<int>(game));
      return 1;
    }
    usleep(1000);
  }
  std::printf("%d %.0f\n", static_cast<int>(game), NowMillis() - start);
  return 0;
}

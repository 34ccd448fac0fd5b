// The runner's --gif: the play's pictures as an animated GIF, each frame the display as the
// player saw it, at the play's own pace.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display_types.h"

// Which palette a play shows longest in the graphics mode: the clip's screen colour table, so
// that only the frames in other palettes (fades) need a table of their own.
class PaletteSurvey {
 public:
  // The display is shown at `nanos`.
  void Show(int64_t nanos);
  DisplayPalette Longest() const;

 private:
  std::vector<std::pair<DisplayPalette, int64_t>> shown_;  // each palette, how long
  int64_t lastNanos_ = 0;
  std::optional<DisplayPalette> last_;
};

class GifClip {
 public:
  // Opens `path` for a clip `scale` times 320x200; on failure Problem() says why.
  GifClip(const std::string& path, int scale);
  ~GifClip();
  GifClip(const GifClip&) = delete;
  GifClip& operator=(const GifClip&) = delete;

  // Empty while the clip is being written; else why it cannot be (the first problem).
  const std::string& Problem() const { return problem_; }
  // The screen's colour table, before the first frame (else the first frame's palette).
  void SetScreenPalette(const DisplayPalette& palette) { global_ = palette, globalSet_ = true; }
  // The clip runs from Start to Finish: the display's pictures shown in between, in time.
  void Start(int64_t nanos);
  // The display is shown at `nanos`; a picture unlike the one before begins a frame. Only the
  // graphics mode has a picture for the clip: other modes leave the frame before on.
  void Show(int64_t nanos);
  // Ends the clip at `nanos` and closes the file; gives Problem().
  const std::string& Finish(int64_t nanos);
  // The number of frames written.
  int Frames() const { return frames_; }

 private:
  struct Picture {
    std::vector<uint8_t> pixels;
    DisplayPalette palette{};
    // Equal when every pixel shows the same colour (a fade's last steps may change the
    // palette and still show black), which is what the clip shows.
    bool operator==(const Picture& other) const;
  };
  // Hundredths of a second from the clip's start to `nanos`, rounded to the nearest.
  int64_t Hundredths(int64_t nanos) const;
  // Begins the frame of the current picture at `nanos`, writing the one before.
  void StartFrame(int64_t nanos);
  // Places a picture that came too soon after the frame's start, if it is still shown when the
  // frame may end, before `nanos`.
  void PlaceWaitingPicture(int64_t nanos);
  void Write(const Picture& picture, int delay);
  void WriteRectangle(const Picture& picture, int left, int top, int right, int bottom);
  void Fail(const std::string& what);

  struct File;
  std::unique_ptr<File> file_;
  int scale_;
  std::string problem_;
  bool started_ = false, finished_ = false;
  int64_t startNanos_ = 0;
  bool pending_ = false;    // a frame has begun
  Picture frame_;           // the picture of the frame begun, not yet written
  int64_t frameStart_ = 0;  // when it began, in the play's time
  Picture current_;         // the picture the play shows now
  bool wroteAny_ = false;
  Picture canvas_;           // what the clip shows after the frames written
  DisplayPalette global_{};  // the screen's colour table
  bool globalSet_ = false;
  int frames_ = 0;
};

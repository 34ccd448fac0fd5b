// The clip through giflib. Every frame is a 256-colour picture, so the GIF is lossless: the
// screen's colour table is the first frame's palette, and a frame carries a table of its own
// only when its palette differs from that one (a fade). A frame covers only the rectangle that
// changed since the frame before, unless the palette changed, which changes every pixel's
// colour. Browsers stretch delays under 2 hundredths, so a frame lasts at least that long: a
// picture that comes sooner waits for the frame's 2 hundredths to pass and then shows what the
// play shows at that moment (the 70 Hz display's pictures come 1.43 hundredths apart). Every
// frame thus shows the play's picture at its start, and each frame ends at its play time rounded
// to the hundredth, so the rounding never adds up and the clip lasts as long as the play.
#include "app/runner/gif_clip.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/palette.h"
#include "platform/regular_file.h"

namespace {

constexpr int kShortestDelay = 2;  // hundredths of a second
constexpr int64_t kShortestNanos = kShortestDelay * int64_t{10'000'000};

// The palette as a GIF colour table, each 6-bit component widened as every picture is.
ColorMapObject* ColourTable(const DisplayPalette& palette) {
  std::array<GifColorType, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {Widen6To8(palette[i].r), Widen6To8(palette[i].g), Widen6To8(palette[i].b)};
  }
  return GifMakeMapObject(256, colours.data());
}

}  // namespace

bool GifClip::Picture::operator==(const Picture& other) const {
  if (palette == other.palette) return pixels == other.pixels;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const Rgb& a = palette[pixels[i]];
    const Rgb& b = other.palette[other.pixels[i]];
    if ((a.r & 63) != (b.r & 63) || (a.g & 63) != (b.g & 63) || (a.b & 63) != (b.b & 63)) {
      return false;
    }
  }
  return true;
}

void PaletteSurvey::Show(int64_t nanos) {
  if (last_) {
    auto it = std::find_if(shown_.begin(), shown_.end(),
                           [&](const auto& entry) { return entry.first == *last_; });
    if (it == shown_.end()) it = shown_.insert(shown_.end(), {*last_, 0});
    it->second += nanos - lastNanos_;
  }
  lastNanos_ = nanos;
  last_.reset();
  if (ActiveMode() == DisplayMode::Graphics) last_ = CurrentPalette();
}

DisplayPalette PaletteSurvey::Longest() const {
  const auto longest =
      std::max_element(shown_.begin(), shown_.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  return longest == shown_.end() ? DisplayPalette{} : longest->first;
}

struct GifClip::File {
  GifFileType* gif = nullptr;
};

GifClip::GifClip(const std::string& path, int scale) : file_(new File), scale_(scale) {
  // Opened without waiting, so a FIFO without a reader is refused rather than waited on.
  std::string refused;
  const int fd = OpenOutputFile(path, refused);
  if (fd < 0) {
    problem_ = "cannot write --gif " + path + ": " + refused;
    return;
  }
  int error = 0;
  file_->gif = EGifOpenFileHandle(fd, &error);
  if (!file_->gif) problem_ = "cannot write --gif " + path + ": " + GifErrorString(error);
}

GifClip::~GifClip() {
  if (file_->gif) EGifCloseFile(file_->gif, nullptr);
}

void GifClip::Fail(const std::string& what) {
  if (problem_.empty()) {
    problem_ = "cannot write the clip: " + what + " (" + GifErrorString(file_->gif->Error) + ")";
  }
}

int64_t GifClip::Hundredths(int64_t nanos) const {
  return (nanos - startNanos_ + 5'000'000) / 10'000'000;
}

void GifClip::Start(int64_t nanos) {
  if (started_) return;
  started_ = true;
  startNanos_ = nanos;
}

void GifClip::Show(int64_t nanos) {
  if (!started_ || finished_ || !problem_.empty() || ActiveMode() != DisplayMode::Graphics) return;
  Picture shown{std::vector<uint8_t>(Screen.begin(), Screen.end()), CurrentPalette()};
  if (!pending_) {
    // The first picture stands from the clip's start.
    frame_ = current_ = std::move(shown);
    frameStart_ = startNanos_;
    pending_ = true;
    return;
  }
  if (shown == current_) return;  // an unchanged stretch: one frame
  PlaceWaitingPicture(nanos);
  current_ = std::move(shown);
  if (nanos - frameStart_ >= kShortestNanos) StartFrame(nanos);
}

void GifClip::PlaceWaitingPicture(int64_t nanos) {
  // A picture that came too soon after the frame's start begins the next frame as soon as
  // one may begin, unless another has taken its place by then.
  const int64_t earliest = frameStart_ + kShortestNanos;
  if (!(current_ == frame_) && earliest < nanos) StartFrame(earliest);
}

void GifClip::StartFrame(int64_t nanos) {
  if (current_ == frame_) return;
  Write(frame_, static_cast<int>(Hundredths(nanos) - Hundredths(frameStart_)));
  frame_ = current_;
  frameStart_ = nanos;
}

const std::string& GifClip::Finish(int64_t nanos) {
  if (finished_ || !file_->gif) return problem_;
  finished_ = true;
  if (pending_ && problem_.empty()) {
    PlaceWaitingPicture(nanos);
    const int64_t delay = Hundredths(nanos) - Hundredths(frameStart_);
    Write(frame_, static_cast<int>(std::max<int64_t>(kShortestDelay, delay)));
  }
  if (!wroteAny_ && problem_.empty()) problem_ = "the clip shows no picture of the graphics mode";
  int error = 0;
  if (EGifCloseFile(file_->gif, &error) != GIF_OK && problem_.empty()) {
    problem_ = std::string("cannot write the clip: ") + GifErrorString(error);
  }
  file_->gif = nullptr;
  return problem_;
}

void GifClip::Write(const Picture& picture, int delay) {
  if (!problem_.empty()) return;
  GifFileType* gif = file_->gif;
  if (!wroteAny_) {
    if (!globalSet_) global_ = picture.palette;
    ColorMapObject* table = ColourTable(global_);
    EGifSetGifVersion(gif, true);
    const bool ok = EGifPutScreenDesc(gif, kFrameWidth * scale_, kFrameHeight * scale_, 8, 0,
                                      table) == GIF_OK &&
                    // Played over and over, as a clip on a page is.
                    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
                    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
                    EGifPutExtensionBlock(gif, 3, "\x01\x00\x00") == GIF_OK &&
                    EGifPutExtensionTrailer(gif) == GIF_OK;
    GifFreeMapObject(table);
    if (!ok) return Fail("its heading");
  }
  int left = 0, top = 0, right = kFrameWidth - 1, bottom = kFrameHeight - 1;
  if (wroteAny_ && picture.palette == canvas_.palette) {
    // The rectangle of the pixels that changed (one pixel when none did).
    left = kFrameWidth, top = kFrameHeight, right = 0, bottom = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        const size_t i = static_cast<size_t>(y * kFrameWidth + x);
        if (picture.pixels[i] == canvas_.pixels[i]) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    if (left > right) left = right = top = bottom = 0;
  }
  GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK) {
    return Fail("a frame's delay");
  }
  WriteRectangle(picture, left, top, right, bottom);
  canvas_ = picture;
  wroteAny_ = true;
  ++frames_;
}

void GifClip::WriteRectangle(const Picture& picture, int left, int top, int right, int bottom) {
  GifFileType* gif = file_->gif;
  const int width = (right - left + 1) * scale_, height = (bottom - top + 1) * scale_;
  ColorMapObject* table = picture.palette == global_ ? nullptr : ColourTable(picture.palette);
  const bool described =
      EGifPutImageDesc(gif, left * scale_, top * scale_, width, height, false, table) == GIF_OK;
  if (table) GifFreeMapObject(table);
  // giflib keeps its own copy of a frame's table and drops it unfreed at a frame without one.
  if (gif->Image.ColorMap) {
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
  }
  if (!described) return Fail("a frame's rectangle");
  std::vector<GifPixelType> line(static_cast<size_t>(width));
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < width; ++x) {
      line[static_cast<size_t>(x)] =
          picture.pixels[static_cast<size_t>(y * kFrameWidth + left + x / scale_)];
    }
    for (int repeat = 0; repeat < scale_; ++repeat) {
      if (EGifPutLine(gif, line.data(), width) != GIF_OK) return Fail("a frame's pixels");
    }
  }
}

// Frames through an SDL renderer, for a real graphics processor: the picture uploaded at its own
// size, enlarged on the GPU by whole factors, then smoothed to the picture area.
#pragma once

#include <string>

#include "platform/display_types.h"
#include "platform/kit/shown_picture.h"
#include "platform/sdl/sdl_picture_box.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sharp_scaler.h"

class TexturePath {
 public:
  bool Create(SDL_Window* window);  // false when SDL could make no renderer
  bool Ready() const { return renderer_ != nullptr; }
  void Show(const ActivePicture& picture, const DisplayPalette& palette, const PictureFit& fit);
  const PresentParts& LastParts() const { return parts_; }
  // The renderer lost its device and the textures with it; they are made again at the next show.
  void DropTextures();
  void Destroy();
  // "texture (renderer name)".
  std::string Name() const;

 private:
  void Upload(const ActivePicture& picture, const DisplayPalette& palette);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;     // the mode's pixels at their own size, ARGB
  SDL_Texture* prescaled_ = nullptr;  // the source enlarged by whole factors, nearest filtering
  int sourceWidth_ = 0, sourceHeight_ = 0;
  int prescaledWidth_ = 0, prescaledHeight_ = 0;
  ScreenColours colours_{};
  PresentParts parts_;
};

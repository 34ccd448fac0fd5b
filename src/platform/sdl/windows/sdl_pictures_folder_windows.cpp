// The screenshots' folder on Windows: the user's Pictures folder, wherever the user or an
// administrator moved it, as the known-folder API names it, with a folder of the game's own.
#include <shlobj.h>
#include <windows.h>

#include "platform/sdl/sdl_pictures_folder.h"

const char* const kNoPicturesFolder = "Windows names no Pictures folder for this user";

std::filesystem::path ScreenshotFolder() {
  wchar_t* pictures = nullptr;
  std::filesystem::path folder;
  if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &pictures) == S_OK) {
    folder = std::filesystem::path(pictures) / L"glimmerbrand";
  }
  CoTaskMemFree(pictures);
  return folder;
}

// The runtime services the game reaches the machine through: display modes, the Screen and its
// palette, lines, boxes, pictures and console text, the keyboard, timing, the bell, program end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// 320x200 one-byte pixels, pixel (x, y) at byte y * 320 + x.
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 200;
constexpr int kFrameBytes = kFrameWidth * kFrameHeight;
using Frame = std::array<uint8_t, kFrameBytes>;

// The message mode: 640x350 in 16 colours, one byte (0..15) a pixel.
constexpr int kMessageWidth = 640;
constexpr int kMessageHeight = 350;
using MessagePage = std::array<uint8_t, kMessageWidth * kMessageHeight>;

enum class DisplayMode : int16_t { Console = 0, Graphics = 1, Message = 2 };

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;  // 6-bit components, 0..63
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
using DisplayPalette = std::array<Rgb, 256>;

// Widens a 6-bit palette component to the 8 bits a screen shows, as the display's converter does:
// the top bits repeat in the low ones, so 0 stays 0 and 63 becomes 255. Every picture the program
// or its tools write goes through this one conversion.
constexpr uint8_t Widen6To8(uint8_t sixBits) {
  const unsigned v = sixBits & 63u;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// The visible picture of the graphics mode. The frame-buffer primitives write it directly.
extern Frame Screen;
// The picture of the message mode.
extern MessagePage MessageModeScreen;

// The standard default palette of the graphics mode (also the first 16 colours of the message
// mode).
const DisplayPalette& DefaultPalette();

// ---- display ----
void SetScreenMode(DisplayMode mode);
// Switches to the graphics mode from any mode, also when it is active: every pixel 0 and the
// default palette. Unlike SetScreenMode it leaves the text cursor and colour as they are.
void ReloadGraphicsMode();
DisplayMode ActiveMode();
void ClearScreen();
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
// Copies an Image (width field, height, pixels) onto the Screen; FatalError(5) unless it lies
// wholly on the screen. Pixels past the end of `image` read as 0.
void PutImage(int16_t x, int16_t y, std::span<const uint8_t> image);
void PrintText(std::string_view text, bool lineEnd);
void SetTextColour(int16_t colour);
int16_t TextRow();     // text cursor row, from 1
int16_t TextColumn();  // text cursor column, from 1
void SetPaletteEntry(int16_t index, int16_t red, int16_t green, int16_t blue);
Rgb GetPaletteEntry(int16_t index);
const DisplayPalette& CurrentPalette();
// The 8 shape bytes of a character code 0..127 (codes outside draw blank).
const std::array<uint8_t, 8>& RomFont(int16_t code);
// The 14 shape bytes of the message mode's 8x14 character set.
const std::array<uint8_t, 14>& RomFontTall(int16_t code);
// What the start-up console holds: everything written to it since it was last cleared.
const std::string& ConsoleLog();

// ---- keyboard ----
// The next waiting key: "" when none, one character code, or "\0" followed by a scan code.
std::string ReadKey();
void FlushKeyboard();
// Hosts queue key presses here, in the order pressed.
void QueueKey(std::string key);
// Sees every answer ReadKey gives, "" included, in order: the window program's play recorder
// writes them down. Empty: nothing.
inline std::function<void(const std::string& key)> OnKeyRead;
bool KeyWaiting();
// The key at the front of the queue, "" when none; a host standing between the player and the
// game (one replaying a play) looks at what the player pressed before the game takes it.
std::string FrontKey();
// Drops the key at the front of the queue, if any.
void DropFrontKey();

// ---- timing and sound ----
void ShortPause();
void WaitRetrace();
// Returns at the start of a vertical retrace that began after the call.
void WaitNextRetrace();
// True while the display is in its vertical retrace (the 70 Hz emulation).
bool InRetrace();
// The palette was written or a frame copied to the Screen: the running retrace ends.
void NoteDisplayWrite();
int64_t FramesPassed();  // 70 Hz frame boundaries since the clock started
int64_t ElapsedNanos();
void Beep();

// ---- program end ----
// Thrown by EndProgram and FatalError and caught in main: the program unwinds to its entry.
struct ProgramExit {
  int status;
};
[[noreturn]] void EndProgram();
// The compiler fills in the file and line of the call, which name the module and address in the
// report (the builtins work on every compiler we build with, unlike std::source_location).
[[noreturn]] void FatalError(int16_t code, const char* file = __builtin_FILE(),
                             unsigned line = __builtin_LINE());
// When set, FatalError hands its report ("File not found in module ...") and its plain line
// ("glimmerbrand: FILE: what failed") to this instead of writing them on standard error: the
// asset tool turns the line into its own one-line error. Empty: standard error.
inline std::function<void(const std::string& report, const std::string& line)> OnErrorReport;
// Runs in EndProgram and FatalError just before the display returns to the start-up console,
// while the last picture still stands (the headless runner snapshots it here). Empty: nothing.
inline std::function<void()> BeforeConsoleReturn;
// The message of a runtime error code, "Unprintable error" when it has none.
std::string_view ErrorMessage(int16_t code);

// Puts every display, keyboard and timing state back to how the program starts (for tests).
void ResetRuntime();
// Closes every channel and returns to the start directory (for tests).
void ResetFiles();
// The whole platform layer back to its start: ResetRuntime, and ResetFiles (every channel
// closed, the start directory current again). The installed host is left as it is.
void ResetPlatform();

// Watching a recorded play: a host that stands between the game and the real host (the window,
// the page) and gives the game the play's keys at the polls they were recorded at, at the
// game's own pace, faster or paused, until the play runs out or the player takes over.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/key_script.h"
#include "platform/host.h"

class WatchingHost : public Host {
 public:
  // What the player's keys do while the play is watched.
  enum class Control { Pause, Faster, Slower, TakeOver };
  // Which control `key` is: space pauses and resumes, + and = go faster, - slower, any other
  // key takes over.
  static Control ControlOf(const std::string& key);

  // Watches `batches` on `real`, which must outlive this. `ranOut` is called once, when the
  // play's last key has been taken (the display then shows the play's last picture).
  WatchingHost(Host& real, const std::vector<ScriptBatch>& batches, std::function<void()> ranOut);

  // True until the play runs out or the player takes over.
  bool Watching() const { return watching_; }
  bool Paused() const { return paused_; }
  // True once every key of the play has been given to the game.
  bool AllKeysGiven() const { return next_ == keys_.size(); }
  // 1, 2 or 4: how many times the game's own pace the play goes.
  int Speed() const { return speed_; }
  void SetPaused(bool paused) { paused_ = paused; }
  // Sets the speed (1, 2 or 4; others are brought to the nearest); the game's clock goes on
  // from where it is.
  void SetSpeed(int speed);
  // Ends the watching: the game plays on from here at its own pace with the player's keys.
  void TakeOver();

  // The game's clock: the real host's, run `Speed()` times as fast while watching.
  int64_t NowNanos() override;
  void SleepUntil(int64_t nanos) override;
  // Gives the game the play's next key when its poll has come (after a pause of the game's
  // pace for each empty poll recorded before it); while paused, waits on the real host until
  // the play resumes or the player takes over.
  void WaitForInput() override;
  void PumpEvents() override;
  void Present() override { real_.Present(); }
  void Bell() override { real_.Bell(); }
  void WriteConsole(std::string_view text) override { real_.WriteConsole(text); }
  void ClearConsole() override { real_.ClearConsole(); }
  bool InteractiveConsole() override { return real_.InteractiveConsole(); }
  void Announce(std::string_view text, AnnounceKind kind) override { real_.Announce(text, kind); }

 private:
  // Applies the controls the player has pressed since last looked; a key that is not a control
  // stays queued for the game and ends the watching.
  void TakePlayerKeys();
  void NextKeyOrPause();
  // Waits on the real host while paused and still watching.
  void HoldWhilePaused();

  Host& real_;
  std::vector<std::string> keys_;  // the play's keys, one a poll
  std::vector<int> idleBefore_;    // the empty polls recorded before each
  std::function<void()> ranOut_;
  size_t next_ = 0;
  int idleDone_ = 0;
  bool watching_ = true, paused_ = false;
  int speed_ = 1;
  int64_t realBase_ = 0, gameBase_ = 0;  // the clocks when the speed last changed
};

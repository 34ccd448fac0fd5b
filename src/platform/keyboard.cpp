// The keyboard: key strings queued by the host in the order pressed, read one at a time.
#include "platform/keyboard.h"

#include <deque>
#include <utility>

#include "platform/host.h"
#include "platform/runtime_internal.h"

namespace {

std::deque<std::string> waitingKeys;

}  // namespace

std::string ReadKey() {
  // An empty queue gives the host one chance to take in input (the window host waits briefly
  // for events, the headless host feeds its script), so a polling loop sleeps on the host.
  if (waitingKeys.empty()) CurrentHost().WaitForInput();
  std::string key;
  if (!waitingKeys.empty()) {
    key = std::move(waitingKeys.front());
    waitingKeys.pop_front();
  }
  if (OnKeyRead) OnKeyRead(key);
  return key;
}

void FlushKeyboard() {
  // Keys pressed before the call but not yet taken in by the host go too.
  CurrentHost().PumpEvents();
  waitingKeys.clear();
}

void QueueKey(std::string key) { waitingKeys.push_back(std::move(key)); }

bool KeyWaiting() { return !waitingKeys.empty(); }

std::string FrontKey() { return waitingKeys.empty() ? std::string() : waitingKeys.front(); }

void DropFrontKey() {
  if (!waitingKeys.empty()) waitingKeys.pop_front();
}

void ResetKeyboard() { waitingKeys.clear(); }

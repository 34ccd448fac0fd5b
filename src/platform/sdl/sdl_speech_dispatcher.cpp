// Speech through speech-dispatcher (libspeechd). The game's thread only queues text; a thread of
// this backend's own, asleep on a condition variable while there is nothing to say, hands it to
// the daemon, so a slow or busy daemon never holds up a frame.
#include <libspeechd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/sdl/sdl_speech.h"

namespace {

struct Utterance {
  std::string text;
  bool cancelsBefore;  // stop what is being said first: it is a stale cursor item
};

class SpeechDispatcherOutput : public SpeechOutput {
 public:
  explicit SpeechDispatcherOutput(SPDConnection* connection)
      : connection_(connection), worker_([this] { Speak(); }) {}
  ~SpeechDispatcherOutput() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
    spd_close(connection_);
  }

  void Say(std::string_view text, AnnounceKind kind) override {
    const bool cursor = kind == AnnounceKind::kCursorItem;
    {
      std::lock_guard lock(mutex_);
      const bool replaces = cursor && lastWasCursor_;
      // A cursor item not yet handed over is dropped outright; one already handed over is
      // cancelled when the new one goes.
      if (replaces && !queue_.empty()) queue_.pop_back();
      queue_.push_back({std::string(text), replaces});
      lastWasCursor_ = cursor;
    }
    wake_.notify_one();
  }

 private:
  void Speak() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // What is still queued at the end is handed over first: the credits' last lines.
      if (queue_.empty()) return;
      Utterance next = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      if (next.cancelsBefore) spd_cancel(connection_);
      // Priority "message": queued in order. Of "text" messages the daemon speaks only the
      // newest when several come at once, so a page's lines would be lost.
      spd_say(connection_, SPD_MESSAGE, next.text.c_str());
      lock.lock();
    }
  }

  SPDConnection* connection_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Utterance> queue_;
  bool lastWasCursor_ = false;
  bool stopping_ = false;
  std::thread worker_;  // last: it starts once everything it uses is ready
};

// libspeechd's reasons end with a line end and may hold several lines.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

std::unique_ptr<SpeechOutput> OpenSpeechOutput(std::string& problem) {
  char* error = nullptr;
  // The address comes from SPEECHD_ADDRESS or the user's default socket; a daemon that is not
  // running is started as speech-dispatcher's clients usually start it.
  SPDConnection* connection =
      spd_open2("glimmerbrand", "game", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
  if (connection == nullptr) {
    problem = OneLine(error != nullptr ? error : "speech-dispatcher could not be reached");
    std::free(error);
    return nullptr;
  }
  return std::make_unique<SpeechDispatcherOutput>(connection);
}

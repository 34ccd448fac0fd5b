// The key queue: reading without waiting, key strings, order, and flushing.
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/runtime_fixture.h"
#include "platform/timing.h"

using namespace std::string_literals;

namespace {

class Keyboard : public RuntimeTest {};

TEST_F(Keyboard, EmptyQueueReadsEmptyAtOnce) {
  host_.SleepUntil(5'000'000);
  EXPECT_EQ(ReadKey(), "");
  EXPECT_EQ(inputWaits_, 1) << "the host is asked once for input";
  EXPECT_EQ(ElapsedNanos(), 5'000'000) << "no time passes";
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(Keyboard, KeyStringsComeOutAsQueuedInOrder) {
  const std::vector<std::string> keys = {kUpKey, kEscapeKey, kSpaceKey, "m", kRightKey, kEnterKey};
  for (const std::string& key : keys) QueueKey(key);
  for (const std::string& key : keys) EXPECT_EQ(ReadKey(), key);
  EXPECT_EQ(inputWaits_, 0) << "a waiting key needs no host input";
  EXPECT_EQ(ReadKey(), "");
}

// The named keys are the PC keyboard's bytes, which recorded scripts and the key-string tests
// rely on.
TEST(KeyNames, AreThePcKeyboardBytes) {
  const struct {
    const std::string& key;
    std::string bytes;
  } cases[] = {
      {kUpKey, "\0H"s}, {kDownKey, "\0P"s},   {kLeftKey, "\0K"s}, {kRightKey, "\0M"s},
      {kF1Key, "\0;"s}, {kEscapeKey, "\x1b"}, {kSpaceKey, " "},   {kEnterKey, "\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.key, c.bytes);
}

TEST_F(Keyboard, KeyTheHostTakesInOnAnEmptyPollIsRead) {
  onInputWait_ = [] { QueueKey(kDownKey); };
  EXPECT_EQ(ReadKey(), kDownKey);
  EXPECT_EQ(inputWaits_, 1);
}

// A host with a key press still pending in its event queue.
class PendingKeyHost : public HeadlessHost {
 public:
  PendingKeyHost() : HeadlessHost(nullptr) {}
  void PumpEvents() override {
    ++pumps;
    QueueKey("x");
  }
  int pumps = 0;
};

TEST_F(Keyboard, FlushDropsQueuedAndPendingKeys) {
  PendingKeyHost pending;
  SetHost(&pending);
  QueueKey("a");
  QueueKey(kLeftKey);
  FlushKeyboard();
  EXPECT_EQ(pending.pumps, 1);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(ReadKey(), "");
  QueueKey("b");
  EXPECT_EQ(ReadKey(), "b") << "a key pressed after the flush is kept";
}

}  // namespace

// The key queue: reading without waiting, key strings, order, and flushing.
#include <string>
#include <vector>

#include "platform/runtime_fixture.h"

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
  const std::vector<std::string> keys = {"\0H"s, "\x1b"s, " "s, "m"s, "\0M"s, "\r"s};
  for (const std::string& key : keys) QueueKey(key);
  for (const std::string& key : keys) EXPECT_EQ(ReadKey(), key);
  EXPECT_EQ(inputWaits_, 0) << "a waiting key needs no host input";
  EXPECT_EQ(ReadKey(), "");
}

TEST_F(Keyboard, ArrowAndEscapeBytes) {
  QueueKey("\0H"s);
  QueueKey("\x1b"s);
  const std::string up = ReadKey();
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0], 0);
  EXPECT_EQ(up[1], 72);
  EXPECT_EQ(ReadKey(), std::string(1, char(27)));
}

TEST_F(Keyboard, KeyTheHostTakesInOnAnEmptyPollIsRead) {
  onInputWait_ = [] { QueueKey("\0P"s); };
  EXPECT_EQ(ReadKey(), "\0P"s);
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
  QueueKey("\0K"s);
  FlushKeyboard();
  EXPECT_EQ(pending.pumps, 1);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(ReadKey(), "");
  QueueKey("b");
  EXPECT_EQ(ReadKey(), "b") << "a key pressed after the flush is kept";
}

}  // namespace

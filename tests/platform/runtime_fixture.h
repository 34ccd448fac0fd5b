// The runtime-service tests run on a headless host with a virtual clock, from the start-up state.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/headless/headless_host.h"
#include "platform/runtime_reset.h"
#include "support/test_support.h"

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHost(&host_);
    ResetRuntime();
  }
  // A test may have installed a host of its own that is gone by now.
  void TearDown() override {
    SetHost(&host_);
    ResetRuntime();
    SetHost(nullptr);
  }

  int inputWaits_ = 0;
  // Runs on each WaitForInput, after the count goes up.
  std::function<void()> onInputWait_;
  HeadlessHost host_{[this] {
    ++inputWaits_;
    if (onInputWait_) onInputWait_();
  }};
};

// The number of pixels of `page` that differ from `value`.
template <typename Page>
int PixelsNot(const Page& page, uint8_t value) {
  int count = 0;
  for (uint8_t p : page) count += p != value;
  return count;
}

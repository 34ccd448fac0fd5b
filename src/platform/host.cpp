// The host the runtime services run on. Until one is installed they run on a headless host of
// their own, so a service called before start-up still has a clock and a console.
#include "platform/host.h"

#include "platform/headless/headless_host.h"

namespace {

Host* installedHost = nullptr;

Host& FallbackHost() {
  static HeadlessHost fallback{nullptr};
  return fallback;
}

}  // namespace

void SetHost(Host* host) { installedHost = host; }

Host& CurrentHost() { return installedHost != nullptr ? *installedHost : FallbackHost(); }

#include "net/anti_freeze.h"

#include <algorithm>

#include "net/exceptions.h"
#include "net/ticks.h"
#include "platform/rtl/thread.h"

namespace {

TNsAntiFreezeBase* g_anti_freeze = nullptr;

}  // namespace

TNsAntiFreezeBase::TNsAntiFreezeBase(TComponent* owner) : TNsBaseComponent(owner) {
  if (InDesignState())
    return;
  if (g_anti_freeze != nullptr)
    throw ENsException("Only one TNsAntiFreeze can exist per application.");
  g_anti_freeze = this;
}

TNsAntiFreezeBase::~TNsAntiFreezeBase() {
  if (g_anti_freeze == this)
    g_anti_freeze = nullptr;
}

bool AntiFreezeInUse() { return g_anti_freeze != nullptr && IsMainThread() && g_anti_freeze->Active; }

void AntiFreezeTurn(bool idle, bool override_idle) {
  if (!AntiFreezeInUse())
    return;
  if (idle || !g_anti_freeze->OnlyWhenIdle || override_idle)
    g_anti_freeze->HandlePendingMessages();
}

int32_t AntiFreezeIdleTimeOut() {
  // A step of 0 would never use up a time limit and a negative one would
  // wait for ever in one step: the shortest step is one millisecond.
  return g_anti_freeze != nullptr ? std::max(g_anti_freeze->IdleTimeOut, 1) : 250;
}

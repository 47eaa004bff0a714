#pragma once
// TNsCriticalSection: the transport's lock, the platform's critical section
// without additions (re-entrant for the thread that holds it).

#include "platform/rtl/thread.h"

using TNsCriticalSection = TCriticalSection;

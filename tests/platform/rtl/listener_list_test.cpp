#include "platform/rtl/listener_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ListenerList, KeepsTheWalkRuleOfTheObserverList) {
  // The first listener removes the second and adds a third: in this round
  // neither is called, in the next the third is.
  TListenerList list;
  std::vector<std::string> log;
  int second = 0;
  int third = 0;
  list.Add([&] {
    log.push_back("first");
    list.Remove(second);
    if (third == 0)
      third = list.Add([&] { log.push_back("third"); });
  });
  second = list.Add([&] { log.push_back("second"); });
  list.Notify();
  EXPECT_EQ(log, std::vector<std::string>({"first"}));
  list.Notify();
  EXPECT_EQ(log, std::vector<std::string>({"first", "first", "third"}));
  list.Remove(third);
  log.clear();
  list.Notify();
  EXPECT_EQ(log, std::vector<std::string>({"first"}));
}

}  // namespace

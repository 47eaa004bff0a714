// The grid sweep's operation "end the application": the program's end
// frees the form with the application (DoneApplication), then the
// datasets, with one handler's call raising. Nothing runs a message loop
// then, so the error is one no caller takes: it must be written to the
// error output once, as one line, and the process must end normally. An
// application can end only once in a process, so each injected run is a
// process of its own (a death test), whose error output is read.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/toolkit/application.h"
#include "tests/grid/sweep/grid_sweep_world_win.h"
#include "tests/support/handler_faults.h"

namespace grid_sweep_end_win_test {

using grid_sweep::TSweepWorld;

// Each injected run starts the test program again under Wine (about two
// seconds on the Debug build): at most this many runs in all, the first
// call of each handler the clean run saw, in the order they were first
// called.
constexpr int kChildRuns = 12;

// The line TellUnreportedError writes for an error met after the last loop.
std::string ErrorLine(const std::string& text) { return "error while an object was freed: " + text; }

// The lines of `output` that tell an error: the reporter's own lines and any
// line naming an injected error, however it got there.
std::vector<std::string> ErrorLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.starts_with("error") || line.find("Fehler") != std::string::npos)
      lines.push_back(line);
  }
  return lines;
}

// Whether the only error line of the child's output is `expected`.
testing::Matcher<const std::string&> TellsOnlyOnce(const std::string& expected) {
  return testing::Truly(
      [expected](const std::string& output) { return ErrorLines(output) == std::vector<std::string>{expected}; });
}

// The world's end as the program's: the application owns the form and
// frees it when it goes, and the datasets go after it.
void EndTheApplication(TSweepWorld& world) {
  TForm* form = world.form;
  world.ForgetGrid();
  world.form = nullptr;
  Application->InsertComponent(form);
  DoneApplication();
  world.pages.reset();
  world.files.reset();
}

// The handlers the world's end calls and how often, counted in this
// process by freeing a world as the program's end does, but without the
// application's end (which comes once a process): the form, then the
// datasets.
std::map<std::string, int> CleanEndCounts(std::vector<std::string>& order) {
  const grid_sweep::TSweepModules modules;
  grid_sweep::TSweepFaults faults;
  std::map<std::string, int> counts;
  {
    TSweepWorld world(faults, {});
    faults.Reset();
    world.FreeEverything();
    order = faults.CalledHandlers();
    for (const std::string& handler : order)
      counts[handler] = faults.Calls(handler);
  }
  return counts;
}

// Builds the world, makes `handler`'s first call raise, ends the
// application and the process normally: run in the death test's child.
[[noreturn]] void EndWithFault(const std::string& handler) {
  const grid_sweep::TSweepModules modules;
  grid_sweep::TSweepFaults faults;
  TSweepWorld world(faults, {});
  faults.Reset();
  faults.Arm(handler, 1);
  EndTheApplication(world);
  // Past the process's own end, which tells what still waits: all of it
  // was told already.
  std::_Exit(0);
}

TEST(GridSweepEndDeathTest, EachHandlerRaisingWhileTheApplicationEndsIsWrittenOnceAndTheProcessEndsNormally) {
  std::vector<std::string> order;
  const std::map<std::string, int> counts = CleanEndCounts(order);
  ASSERT_TRUE(counts.contains("form.OnDestroy")) << "the clean end did not free the form";

  test_support::TSweepTable table;
  int child_runs = 0;
  for (const std::string& handler : order) {
    test_support::TSweepLine line{"end the application", handler, counts.at(handler)};
    if (child_runs == kChildRuns) {
      line.note = "past the cap of " + std::to_string(kChildRuns) + " processes";
      table.Add(line);
      continue;
    }
    ++child_runs;
    ++line.runs;
    test_support::THandlerFaults armed;
    armed.Arm(handler, 1);
    const int failures_before = testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    EXPECT_EXIT(EndWithFault(handler), testing::ExitedWithCode(0), TellsOnlyOnce(ErrorLine(armed.InjectedText())))
        << handler << " raising at its first call";
    if (testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failures_before)
      ++line.failed;
    table.Add(line);
  }
  table.Print(stdout, "end the application");
}

}  // namespace grid_sweep_end_win_test

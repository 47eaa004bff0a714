/*
 * Checks how the units loader runs paired start and end procedures. The procedures write their
 * marks into one shared string, so a single comparison covers which ones ran and in what order.
 * The constructor flag separates an executable, where starts run inside AddUnit, from a loadable
 * library, where they are only listed.
 */
#include "editors/kinds/image/gdi_plus_units_loader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shared by all tests here, so SetUp clears it before each one.
std::string g_calls;

void StartA() { g_calls += "sA "; }
void StartB() { g_calls += "sB "; }
void EndA() { g_calls += "eA "; }
void EndB() { g_calls += "eB "; }
void EndC() { g_calls += "eC "; }

class UnitsLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
};

TEST_F(UnitsLoaderTest, InAnExecutableStartsRunAtOnceAndEndsRunLastToFirst) {
  {
    TlxUnitsLoader loader(false);
    loader.AddUnit(&StartA, &EndA);
    loader.AddUnit(&StartB, &EndB);
    // A unit may come without a start; its end still takes its place in the list.
    loader.AddUnit(nullptr, &EndC);
    EXPECT_EQ(g_calls, "sA sB ");
    EXPECT_TRUE(lxUnitsStarted());
    EXPECT_TRUE(loader.StartList().empty());
  }
  EXPECT_EQ(g_calls, "sA sB eC eB eA ");
  EXPECT_FALSE(lxUnitsStarted());
}

TEST_F(UnitsLoaderTest, RemoveUnitRunsAListedEndOnceAndIgnoresOthers) {
  TlxUnitsLoader loader(false);
  loader.AddUnit(&StartA, &EndA);
  loader.AddUnit(&StartB, &EndB);
  // Runs the end and takes it off the list, so neither a second call nor Finalize runs it again.
  loader.RemoveUnit(&EndA);
  loader.RemoveUnit(&EndA);
  loader.RemoveUnit(&EndC);
  EXPECT_EQ(g_calls, "sA sB eA ");
  loader.Finalize();
  EXPECT_EQ(g_calls, "sA sB eA eB ");
  loader.Finalize();
  EXPECT_EQ(g_calls, "sA sB eA eB ");
  EXPECT_TRUE(loader.EndList().empty());
}

TEST_F(UnitsLoaderTest, InALoadableLibraryStartsAreHeldBackAndNoEndRuns) {
  {
    TlxUnitsLoader loader(true);
    loader.AddUnit(&StartA, &EndA);
    EXPECT_EQ(g_calls, "");
    ASSERT_EQ(loader.StartList().size(), 1u);
    EXPECT_EQ(loader.StartList()[0], &StartA);
    EXPECT_EQ(loader.EndList().size(), 1u);
    EXPECT_FALSE(lxUnitsStarted());
  }
  // Nothing had started, so nothing is ended.
  EXPECT_EQ(g_calls, "");
}

}  // namespace

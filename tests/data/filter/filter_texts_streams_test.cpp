/*
 * Checks a filter criteria three ways: the expression and caption texts it builds, the binary
 * streams it writes and reads, and the value list it fills for a column. The fixtures share one
 * criteria with a single column, id 1, name F and caption C; those for streams and value lists
 * derive from the text fixture. The expression text is made from the column's name and the
 * operand, the caption text from the column's caption and the display text. Stream tests rewind a
 * memory stream before loading, because reading starts at the current position. Expected texts are
 * exact, down to spaces and brackets.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/filter/filter_criteria.h"
#include "data/filter/filter_operators.h"
#include "data/filter/filter_texts.h"
#include "data/filter/filter_value_list.h"
#include "data/storage/typed_stream.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/memory_stream.h"
#include "tests/data/filter_test_criteria.h"

namespace {

using filter_test::TColumn;
using filter_test::TTestCriteria;

class FilterTextTest : public testing::Test {
 protected:
  // The criteria owns the column, so the raw pointer stays good for the whole test.
  FilterTextTest() { field = criteria.AddColumn(1, "F", "C"); }

  // Clears the earlier conditions so that each call tests one alone. Settings made before the
  // call, such as the translate switches, still hold.
  std::string Both(TlxFilterOperatorKind kind, const Variant& operand, const std::string& display) {
    criteria.RemoveAllItems();
    criteria.AddItem(nullptr, field, kind, operand, display);
    return criteria.BuildExpressionText() + " | " + criteria.BuildCaptionText();
  }

  // Declared first, so the locale is in force before the criteria is built and until after it is
  // destroyed. Number texts such as 2.5 would otherwise depend on the machine.
  TScopedLocale locale{"en-US"};
  TTestCriteria criteria;
  TColumn* field = nullptr;
};

struct TextCase {
  TlxFilterOperatorKind kind;
  Variant operand;
  // The caption shows this instead of the operand. List parts are separated by semicolons: "1;5"
  // becomes "1 and 5" for BETWEEN, "1;2;3" becomes "1, 2, 3" for IN.
  const char* display;
  const char* plain;      // expression | caption
  const char* described;  // caption with descriptions
};

TEST_F(FilterTextTest, WorkedShapes) {
  // A null operand gives NULL in the expression and "blank" in the caption. The quote in O'Brien
  // is doubled in the expression only. With descriptions on, the place of the percent sign picks
  // the wording: "Sm%" begins with, "%abc%" contains, "%z" ends with.
  const std::vector<TextCase> cases = {
      {fokEqual, Variant("Smith"), "Smith", "(F = 'Smith') | (C = Smith)", "(C equals Smith)"},
      {fokEqual, Variant::Null(), "", "(F = NULL) | (C = blank)", "(C is blank)"},
      {fokLike, Variant("Sm%"), "Sm%", "(F LIKE 'Sm%') | (C LIKE Sm%)", "(C begins with Sm)"},
      {fokLike, Variant("%abc%"), "%abc%", "(F LIKE '%abc%') | (C LIKE %abc%)", "(C contains abc)"},
      {fokNotLike, Variant("%z"), "%z", "(F NOT LIKE '%z') | (C NOT LIKE %z)", "(C does not end with z)"},
      {fokBetween, VarArrayOf({1, 5}), "1;5", "(F BETWEEN 1 AND 5) | (C between 1 and 5)", "(C between 1 and 5)"},
      {fokInList, VarArrayOf({1, 2, 3}), "1;2;3", "(F IN (1, 2, 3)) | (C in (1, 2, 3))", "(C in (1, 2, 3))"},
      {fokNotEqual, Variant("O'Brien"), "O'Brien", "(F <> 'O''Brien') | (C <> O'Brien)", "(C does not equal O'Brien)"},
      {fokGreaterEqual, Variant(2.5), "2.5", "(F >= 2.5) | (C >= 2.5)", "(C is greater than or equal to 2.5)"},
      {fokNotNull, Variant::Null(), "", "(F <> NULL) | (C <> blank)", "(C is not blank)"},
  };
  for (const TextCase& row : cases) {
    SCOPED_TRACE(row.plain);
    // The previous row left the description option on, so it is cleared before the plain texts are
    // built.
    criteria.SetOptions(0);
    EXPECT_EQ(Both(row.kind, row.operand, row.display), row.plain);
    criteria.SetOptions(lxFilterOption(fcoShowOperatorDescription));
    // The condition added by Both is still in place; only the option differs, so the caption is
    // built anew from the same tree.
    EXPECT_EQ(criteria.BuildCaptionText(), row.described);
  }
}

TEST_F(FilterTextTest, ListsAndNegation) {
  EXPECT_EQ(criteria.BuildExpressionText(), "");
  EXPECT_EQ(criteria.BuildCaptionText(), "");
  // An empty negated root writes nothing: "NOT ()" would hide every row of a
  // dataset, while the empty list passes every record.
  criteria.Root().SetBoolOperatorKind(fbkNotAnd);
  EXPECT_EQ(criteria.BuildExpressionText(), "");
  // The operator kind is set back here, or the joined text below would come out negated.
  criteria.Root().SetBoolOperatorKind(fbkAnd);
  criteria.AddItem(nullptr, field, fokEqual, Variant("Smith"), "Smith");
  criteria.AddItem(nullptr, field, fokEqual, Variant::Null(), "");
  EXPECT_EQ(criteria.BuildExpressionText(), "(F = 'Smith') AND (F = NULL)");
  criteria.Root().SetBoolOperatorKind(fbkNotOr);
  // A negated kind puts one NOT around the whole joined list, and changing the kind leaves the
  // conditions themselves alone.
  EXPECT_EQ(criteria.BuildExpressionText(), "NOT ((F = 'Smith') OR (F = NULL))");
  EXPECT_EQ(criteria.BuildCaptionText(), "not ((C = Smith) or (C = blank))");
}

// The three switches rewrite the expression for IN, BETWEEN and NOT LIKE; the captions keep their
// short forms.
TEST_F(FilterTextTest, TranslatedForms) {
  criteria.SetTranslateIn(true);
  criteria.SetTranslateBetween(true);
  criteria.SetTranslateLike(true);
  EXPECT_EQ(Both(fokInList, VarArrayOf({1, 2, 3}), "1;2;3"), "((F = 1) OR (F = 2) OR (F = 3)) | (C in (1, 2, 3))");
  // The negated list becomes one NOT around the OR chain, rather than a chain of unequal tests.
  EXPECT_EQ(Both(fokNotInList, VarArrayOf({1, 2}), "1;2"), "(NOT ((F = 1) OR (F = 2))) | (C not in (1, 2))");
  EXPECT_EQ(Both(fokBetween, VarArrayOf({1, 5}), "1;5"), "((F >= 1) AND (F <= 5)) | (C between 1 and 5)");
  // The space after the opening bracket is part of the expected text.
  EXPECT_EQ(Both(fokNotLike, Variant("a%"), "a%"), "( NOT (F LIKE 'a%')) | (C NOT LIKE a%)");
}

TEST_F(FilterTextTest, DateRangesAndFormatting) {
  // Fixes the current time at 06:00 on 4 March 2025, a quarter of a day past midnight, so the
  // relative operators give the same dates on every run.
  TScopedClock clock(EncodeDate(2025, 3, 4) + 0.25);
  criteria.SetDateTimeFormat("yyyy-mm-dd");
  // Today is a half-open range from midnight to the next midnight, so any time of day falls inside
  // it and the 06:00 of the clock drops out.
  EXPECT_EQ(Both(fokToday, Variant::Null(), ""), "((F >= '2025-03-04') AND (F < '2025-03-05')) | (C is today)");
  // The past ends at the start of today, so 05:00 on the same day does not count. The doubled
  // brackets remain although the range has a single bound.
  EXPECT_EQ(Both(fokInPast, Variant::Null(), ""), "((F < '2025-03-04')) | (C is past)");
  // The date format reaches the expression only; the caption takes the display text "x" as given.
  EXPECT_EQ(Both(fokEqual, Variant::FromDate(EncodeDate(2020, 1, 2)), "x"), "(F = '2020-01-02') | (C = x)");
}

TEST_F(FilterTextTest, MultiFieldEquality) {
  // A semicolon in the name makes it two fields, which are paired with the operand's elements by
  // position: A with 1, B with 'x'.
  field->name = "A;B";
  // The first 25 characters are the 23 of the expression and " |", so the caption is left out of
  // the comparison. The next check cuts at 32 for the same reason.
  EXPECT_EQ(Both(fokEqual, VarArrayOf({1, "x"}), "1;x").substr(0, 25), "((A = 1) AND (B = 'x')) |");
  EXPECT_EQ(Both(fokNotEqual, VarArrayOf({1, "x"}), "1;x").substr(0, 32), "(NOT ((A = 1) AND (B = 'x'))) | ");
}

TEST_F(FilterTextTest, DerivedCriteriaRewritesOperandTexts) {
  class Rewriting : public TTestCriteria {
   public:
    // The hook gets the finished operand text by reference and may replace it. The result goes
    // into the expression as it stands, so 7 becomes <7> while the field name is untouched.
    void DoFormatFilterTextValue(const TlxFilterCriteriaItem&, const Variant&, std::string& text) const override {
      text = "<" + text + ">";
    }
  };
  Rewriting rewriting;
  TColumn* column = rewriting.AddColumn(1, "F", "C");
  rewriting.AddItem(nullptr, column, fokEqual, Variant(7), "7");
  EXPECT_EQ(rewriting.BuildExpressionText(), "(F = <7>)");
}

// Filter streams

class FilterStreamTest : public FilterTextTest {
 protected:
  // A limit of 0 writes the criteria's own version; a limit of 2 holds a version 3 criteria down
  // to version 2.
  std::vector<uint8_t> Written(uint8_t limit = 0) {
    TMemoryStream stream;
    criteria.SaveToBinaryStream(stream, limit);
    return stream.Bytes();
  }

  void Read(TTestCriteria& target, const std::vector<uint8_t>& bytes) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end, so without this the load would find no bytes.
    stream.SetPosition(0);
    target.LoadFromBinaryStream(stream);
  }
};

// The first integer tells the versions apart: -2 for version 3 and -1 for version 2, low byte
// first, followed by the root's kind byte and a four-byte child count. Version 1 has no marker and
// starts with the count itself, so four zero bytes are an empty version 1 stream.
TEST_F(FilterStreamTest, EmptyStreamsOfVersionThreeAndOne) {
  criteria.SetVersion(3);
  EXPECT_EQ(Written(), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}));
  criteria.SetVersion(2);
  EXPECT_EQ(Written(), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}));
  // Gives the load something to remove; on an empty criteria the check for no items would prove
  // nothing.
  criteria.AddItem(nullptr, field, fokEqual, Variant(1), "1");
  Read(criteria, {0, 0, 0, 0});
  EXPECT_TRUE(criteria.HasNoItems());
  EXPECT_EQ(criteria.LoadedVersion(), 1);
}

TEST_F(FilterStreamTest, VersionOneWithTwoRootChildren) {
  TMemoryStream stream;
  // This is the child count. Being non-negative, it also marks the stream as version 1.
  lxWriteInteger(stream, 2);
  for (int value : {4, 5}) {
    // False says that a condition follows and not a nested list. Its parts then come in a fixed
    // order: operator, display text, column id, operand.
    lxWriteBoolean(stream, false);
    lxWriteByte(stream, fokEqual);
    lxWriteAnsiString(stream, std::to_string(value));
    lxWriteInteger(stream, 1);
    lxWriteVariant(stream, Variant(value));
  }
  stream.SetPosition(0);
  criteria.LoadFromBinaryStream(stream);
  ASSERT_EQ(criteria.Root().ItemCount(), 2);
  // Version 1 carries no kind byte for the root, and the children are joined with AND.
  EXPECT_EQ(criteria.Root().BoolOperatorKind(), fbkAnd);
  EXPECT_EQ(criteria.BuildExpressionText(), "(F = 4) AND (F = 5)");
}

TEST_F(FilterStreamTest, RoundTripAndLinksByNameAndId) {
  criteria.SetVersion(3);
  TColumn* other = criteria.AddColumn(2, "G", "D");
  criteria.Root().SetBoolOperatorKind(fbkOr);
  criteria.AddItem(nullptr, field, fokLike, Variant("a%"), "a%");
  TlxFilterCriteriaItemList* list = criteria.Root().AddSubList(fbkNotAnd);
  list->AddCondition(other, fokBetween, VarArrayOf({1, 9}), "1;9");
  const std::vector<uint8_t> bytes = Written();

  TTestCriteria target;
  target.SetVersion(3);
  // The same names under other ids: version 3 finds them by name.
  target.AddColumn(20, "G", "D");
  // Neither id matches the stored 1 and 2, and the order of the columns is swapped too, so equal
  // texts can only come from matching by name.
  target.AddColumn(10, "F", "C");
  Read(target, bytes);
  EXPECT_EQ(target.BuildExpressionText(), criteria.BuildExpressionText());
  EXPECT_EQ(target.LoadedVersion(), 3);

  // Written with the limit 2 the names are left out: links by id alone.
  const std::vector<uint8_t> version2 = Written(2);
  EXPECT_LT(version2.size(), bytes.size());
  // Reports the version last written, which the limit lowered, and not the 3 set on the criteria.
  EXPECT_EQ(criteria.SavedVersion(), 2);
  // No version is set here: the stream's own header decides how it is read.
  TTestCriteria by_id;
  by_id.AddColumn(1, "F", "C");
  by_id.AddColumn(2, "G", "D");
  Read(by_id, version2);
  EXPECT_EQ(by_id.BuildExpressionText(), criteria.BuildExpressionText());
}

// The stored name F is unknown to both targets, so the lookup falls back to id 1. That column is
// taken only if it has no name to contradict the stored one.
TEST_F(FilterStreamTest, UnknownNamesPointingAtNamedLinksAreDropped) {
  criteria.SetVersion(3);
  criteria.AddItem(nullptr, field, fokEqual, Variant(1), "1");
  TlxFilterCriteriaItemList* list = criteria.Root().AddSubList(fbkOr);
  list->AddCondition(field, fokEqual, Variant(2), "2");
  const std::vector<uint8_t> bytes = Written();
  TTestCriteria target;
  target.AddColumn(1, "Other", "O");  // id 1 is a different, named item
  Read(target, bytes);
  // Both conditions are dropped, and the sub-list that held the second does not count as content
  // either.
  EXPECT_TRUE(target.HasNoItems());
  TTestCriteria nameless;
  nameless.AddColumn(1, "", "O");  // a nameless item found by id is taken
  Read(nameless, bytes);
  // The two root children are the condition and the sub-list with its own condition.
  EXPECT_EQ(nameless.Root().ItemCount(), 2);
}

TEST_F(FilterStreamTest, SameContentAndIsStored) {
  EXPECT_FALSE(criteria.IsStored());
  criteria.Root().SetBoolOperatorKind(fbkOr);
  // A root kind other than AND is enough to be worth storing, even without a condition.
  EXPECT_TRUE(criteria.IsStored());
  criteria.Root().SetBoolOperatorKind(fbkAnd);
  TColumn* other = criteria.AddColumn(2, "G", "D");
  criteria.AddItem(nullptr, field, fokEqual, Variant(1), "1");
  criteria.AddItem(nullptr, other, fokEqual, Variant(2), "2");
  EXPECT_TRUE(criteria.IsStored());
  // Built with its own column objects, so equality cannot rest on comparing column pointers.
  TTestCriteria same;
  TColumn* same_field = same.AddColumn(1, "F", "C");
  TColumn* same_other = same.AddColumn(2, "G", "D");
  same.AddItem(nullptr, same_field, fokEqual, Variant(1), "1");
  same.AddItem(nullptr, same_other, fokEqual, Variant(2), "2");
  EXPECT_TRUE(criteria.HasSameContent(same, false));
  TTestCriteria reordered;
  TColumn* r_field = reordered.AddColumn(1, "F", "C");
  TColumn* r_other = reordered.AddColumn(2, "G", "D");
  reordered.AddItem(nullptr, r_other, fokEqual, Variant(2), "2");
  reordered.AddItem(nullptr, r_field, fokEqual, Variant(1), "1");
  // The same two conditions in the other order count as different content.
  EXPECT_FALSE(criteria.HasSameContent(reordered, false));
}

struct BadStream {
  const char* name;
  std::vector<uint8_t> bytes;
};

TEST_F(FilterStreamTest, BadStreamsFailAndKeepTheTree) {
  criteria.AddItem(nullptr, field, fokEqual, Variant(1), "1");
  const std::string before = criteria.BuildExpressionText();
  int notifications = 0;
  criteria.OnChanged = [&notifications](TObject*) { ++notifications; };
  // After the marker, kind and count, a child is a list flag, an operator byte, a four-byte text
  // length with the text, a four-byte id and the operand. Each row spoils one part: the "display
  // value past the end" row, for instance, claims a text of 65535 bytes with a single byte left.
  const std::vector<BadStream> cases = {
      {"cut header", {0xFF, 0xFF}},
      {"huge child count", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"negative child count", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"version 1 huge count", {0x00, 0x00, 0x00, 0x70}},
      {"bad list kind", {0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0, 0}},
      {"bad IsList byte", {0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 0, 7, 0}},
      {"operator kind 36", {0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 0, 0, 36, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {"display value past the end", {0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1}},
      {"unknown operand code", {0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7}},
  };
  // All rows run against the same criteria, so a load that damaged the tree would also show in the
  // rows after it.
  for (const BadStream& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_THROW(Read(criteria, row.bytes), EReadError);
    EXPECT_EQ(criteria.BuildExpressionText(), before);
    // A lock left open by the exception would show as a count above zero.
    EXPECT_EQ(criteria.LockCount(), 0);
  }
  EXPECT_EQ(notifications, 0);
  // The callback refers to a local counter, while the criteria lives on in the fixture until
  // teardown, so it must be detached before the test body ends.
  criteria.OnChanged = nullptr;
}

// A version-2 stream of one condition on F with the given operand.
std::vector<uint8_t> OneConditionStream(TlxFilterOperatorKind kind, const Variant& operand) {
  TMemoryStream stream;
  // The marker -1 stands for version 2, which stores no column name; the id written below is the
  // only link to F.
  lxWriteInteger(stream, -1);
  lxWriteByte(stream, fbkAnd);
  lxWriteInteger(stream, 1);
  lxWriteBoolean(stream, false);
  lxWriteByte(stream, kind);
  lxWriteAnsiString(stream, "x");
  lxWriteInteger(stream, 1);
  lxWriteVariant(stream, operand);
  return stream.Bytes();
}

// An operand that does not fit its operator would fail every later
// evaluation and every build of the filter's text: it is refused with the
// read error, and the criteria stay exactly as they were.
TEST_F(FilterStreamTest, OperandsThatDoNotFitTheirOperatorAreRefused) {
  criteria.AddItem(nullptr, field, fokEqual, Variant(1), "1");
  const std::string before = criteria.BuildExpressionText();
  int notifications = 0;
  criteria.OnChanged = [&notifications](TObject*) { ++notifications; };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    TlxFilterOperatorKind kind;
    Variant operand;
  };
  // The rows break three rules: BETWEEN needs exactly two elements, IN needs a flat list, and
  // comparisons such as "<" and LIKE take a single value. NaN, infinity and dates beyond the
  // calendar are refused wherever they stand, inside a list as well.
  const Case cases[] = {
      {"BETWEEN one value", fokBetween, Variant(5)},
      {"BETWEEN one element", fokBetween, VarArrayOf({Variant(1)})},
      {"BETWEEN three elements", fokBetween, VarArrayOf({Variant(1), Variant(2), Variant(3)})},
      {"NOT BETWEEN null", fokNotBetween, Variant::Null()},
      {"IN one value", fokInList, Variant(5)},
      {"NOT IN nested list", fokNotInList, VarArrayOf({Variant(1), VarArrayOf({Variant(2)})})},
      {"less than a list", fokLess, VarArrayOf({Variant(1), Variant(2)})},
      {"LIKE a list", fokLike, VarArrayOf({Variant("a%")})},
      {"equal NaN", fokEqual, Variant(nan)},
      {"greater than infinity", fokGreater, Variant(infinity)},
      {"equal date past 9999", fokEqual, Variant::FromDate(1e9)},
      {"BETWEEN a NaN date", fokBetween, VarArrayOf({Variant::FromDate(nan), Variant::FromDate(1)})},
      {"equal list with infinity", fokEqual, VarArrayOf({Variant(1), Variant(-infinity)})},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_THROW(Read(criteria, OneConditionStream(row.kind, row.operand)), EReadError);
    EXPECT_EQ(criteria.BuildExpressionText(), before);
    EXPECT_EQ(criteria.LockCount(), 0);
  }
  // Checked before the fitting rows are read, so it covers the refused loads alone.
  EXPECT_EQ(notifications, 0);

  const Case fitting[] = {
      {"BETWEEN two", fokBetween, VarArrayOf({Variant(1), Variant(2)})},
      {"IN one element", fokInList, VarArrayOf({Variant(1)})},
      {"equal over two fields", fokEqual, VarArrayOf({Variant(1), Variant("a")})},
      {"today ignores its operand", fokToday, Variant::Null()},
      {"blank", fokNull, Variant::Null()},
      {"date in the calendar", fokLess, Variant::FromDate(45000)},
  };
  for (const Case& row : fitting) {
    SCOPED_TRACE(row.name);
    Read(criteria, OneConditionStream(row.kind, row.operand));
    // Each load replaces the tree, so the count stays at one from row to row instead of growing.
    ASSERT_EQ(criteria.Root().ItemCount(), 1);
    EXPECT_FALSE(criteria.BuildExpressionText().empty());
  }
  criteria.OnChanged = nullptr;

  // A criteria that completes such operands itself (a filter builder's)
  // takes them.
  class TCompletingCriteria : public TTestCriteria {
   public:
    bool ReadsOperandsThatDoNotFit() const override { return true; }
  };
  TCompletingCriteria completing;
  completing.AddColumn(1, "F", "C");
  // The same operand is the first refused row above; only the override makes the difference.
  Read(completing, OneConditionStream(fokBetween, Variant(5)));
  EXPECT_EQ(completing.Root().ItemCount(), 1);
}

TEST_F(FilterStreamTest, DeepNestingIsRefused) {
  std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0xFF};
  // Each round adds one level: kind 0, a child count of 1, and the flag 1 saying that this child
  // is again a list.
  for (int i = 0; i < 200; ++i)
    bytes.insert(bytes.end(), {0, 1, 0, 0, 0, 1});
  // The zeros let the innermost list read as empty and leave bytes to spare, so the error must
  // come from the depth and not from reaching the end of the stream.
  bytes.resize(bytes.size() + 1000, 0);
  EXPECT_THROW(Read(criteria, bytes), EReadError);
}

TEST_F(FilterStreamTest, FilterFileInATemporaryFolder) {
  criteria.SetVersion(3);
  criteria.AddItem(nullptr, field, fokInList, VarArrayOf({"a", "b"}), "a;b");
  const std::string path = testing::TempDir() + "lx_filter_file.flt";
  {
    // The inner scope closes the file before it is opened again for reading, and the second scope
    // closes it before it is removed.
    TFileStream file(path, fmCreate);
    criteria.SaveToBinaryStream(file, 0);
  }
  TTestCriteria loaded;
  loaded.AddColumn(1, "F", "C");
  {
    TFileStream file(path, fmOpenRead);
    loaded.LoadFromBinaryStream(file);
  }
  EXPECT_EQ(loaded.BuildExpressionText(), "(F IN ('a', 'b'))");
  std::remove(path.c_str());
}

TEST_F(FilterStreamTest, ComponentStreamCarriesThePublishedProperties) {
  criteria.SetOptions(lxFilterOption(fcoSoftNull) | lxFilterOption(fcoCaseInsensitive));
  criteria.SetPercentWildcard('*');
  criteria.SetMaxValueListCount(7);
  criteria.AddItem(nullptr, field, fokEqual, Variant(1), "1");
  TMemoryStream stream;
  criteria.SaveToComponentStream(stream);
  EXPECT_FALSE(criteria.SavingToStream());
  stream.SetPosition(0);
  // Has no columns, and the checks below compare the properties alone.
  TTestCriteria loaded;
  loaded.LoadFromComponentStream(stream);
  EXPECT_EQ(loaded.Options(), criteria.Options());
  EXPECT_EQ(loaded.PercentWildcard(), '*');
  // This wildcard was not changed, so the default must come through beside the changed percent
  // wildcard.
  EXPECT_EQ(loaded.UnderscoreWildcard(), '_');
  EXPECT_EQ(loaded.MaxValueListCount(), 7);
}

// Value lists

class FilterValueListTest : public FilterTextTest {
 protected:
  // Starts at the first value entry, so fixed entries such as "(All)" are skipped.
  std::vector<Variant> Values() {
    std::vector<Variant> values;
    for (int32_t i = list.FirstValueIndex(); i < list.Count(); ++i)
      values.push_back(list.EntryAt(i).Value);
    return values;
  }
  // Keeps a pointer to the criteria of the base fixture, which is built before the list and
  // destroyed after it.
  TlxFilterValueList list{&criteria};
};

TEST_F(FilterValueListTest, ValuesSortedWithoutDuplicates) {
  for (int value : {3, 1, 2, 1})
    list.Add(fvkValue, Variant(value), std::to_string(value), false);
  // The second 1 is not added again, and the others are sorted as they arrive.
  EXPECT_EQ(Values(), (std::vector<Variant>{1, 2, 3}));
  list.Add(fvkAll, Variant::Null(), "(All)", false);
  EXPECT_EQ(list.EntryAt(0).Kind, fvkAll);
  // The "(All)" entry goes to the front although it was added last, which moves each value up by
  // one: 2 is now at index 2.
  EXPECT_EQ(list.FirstValueIndex(), 1);
  EXPECT_EQ(list.IndexOfValue(Variant(2)), 2);
  EXPECT_EQ(list.IndexOfValue(Variant(9)), -1);
  // Asked with a null value, the search gives the first entry of that kind.
  EXPECT_EQ(list.IndexOfKindValue(fvkValue, Variant::Null()), 1);
  // With the last argument true the entry goes to the end, so 0 stands after 3 instead of before
  // 1.
  list.Add(fvkValue, Variant(0), "0", true);
  EXPECT_EQ(list.EntryAt(list.Count() - 1).Value, Variant(0));
}

TEST_F(FilterValueListTest, LimitCountsEveryRegion) {
  criteria.SetMaxValueListCount(4);
  list.Add(fvkAll, Variant::Null(), "(All)", false);
  list.Add(fvkCustom, Variant::Null(), "(Custom...)", false);
  for (int value : {5, 6, 7})
    list.Add(fvkValue, Variant(value), std::to_string(value), false);
  // The two fixed entries use up two of the four places, so only two of the three values fit.
  EXPECT_EQ(list.Count(), 4);
}

TEST_F(FilterValueListTest, LeadingBlockAndSeparator) {
  list.Add(fvkValue, Variant(1), "1", false);
  list.Add(fvkLeading, Variant("x"), "x", false);
  // Two calls give three entries, because the first leading entry brings its separator along.
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.EntryAt(0).Kind, fvkLeading);
  EXPECT_EQ(list.EntryAt(1).Kind, fvkSeparator);
  // Joins the block behind "x" and pushes the existing separator from index 1 to 2; no second one
  // is added.
  list.Add(fvkLeading, Variant("y"), "y", false);
  EXPECT_EQ(list.EntryAt(1).Value, Variant("y"));
  EXPECT_EQ(list.SeparatorIndex(), 2);
  int32_t index = -1;
  EXPECT_TRUE(list.FindValue(Variant("y"), "y", index));
  EXPECT_EQ(index, 1);
}

TEST_F(FilterValueListTest, SortByDisplayText) {
  list.SetSortByDisplayText(true);
  list.Add(fvkValue, Variant(9), "9", false);
  list.Add(fvkValue, Variant(10), "10", false);
  // As text "10" sorts before "9", since the first characters decide; by value the order would be
  // reversed.
  EXPECT_EQ(Values(), (std::vector<Variant>{10, 9}));
}

TEST_F(FilterValueListTest, EntryForACondition) {
  list.Add(fvkAll, Variant::Null(), "(All)", false);
  list.Add(fvkCustom, Variant::Null(), "(Custom...)", false);
  list.Add(fvkBlanks, Variant::Null(), "(Blanks)", false);
  list.Add(fvkNonBlanks, Variant::Null(), "(NonBlanks)", false);
  list.Add(fvkValue, Variant(2), "2", false);
  // The entries stand at 0 all, 1 custom, 2 blanks, 3 non-blanks and 4 the value 2. Having no
  // condition selects all.
  EXPECT_EQ(list.FindItemForCriteriaItem(nullptr), 0);
  EXPECT_EQ(list.FindItemForCriteriaItem(criteria.AddItem(nullptr, field, fokEqual, Variant(2), "2")), 4);
  EXPECT_EQ(list.FindItemForCriteriaItem(criteria.AddItem(nullptr, field, fokEqual, Variant::Null(), "")), 2);
  EXPECT_EQ(list.FindItemForCriteriaItem(criteria.AddItem(nullptr, field, fokNotEqual, Variant::Null(), "")), 3);
  // No plain entry can stand for a LIKE condition, so it selects custom. The next check does the
  // same for an equality whose value 3 is not in the list.
  EXPECT_EQ(list.FindItemForCriteriaItem(criteria.AddItem(nullptr, field, fokLike, Variant("a%"), "a%")), 1);
  EXPECT_EQ(list.FindItemForCriteriaItem(criteria.AddItem(nullptr, field, fokEqual, Variant(3), "3")), 1);
}

}  // namespace

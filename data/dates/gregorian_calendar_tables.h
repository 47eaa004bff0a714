/*
 * Declares one chain of calendar tables in which the Gregorian class does the date arithmetic and
 * the derived ones change how years are counted. The Japanese class replaces the single fixed era
 * with a list and takes its limits from that list. The other three inherit this behaviour and
 * supply only their own eras and calendar type, so a change to the Japanese class reaches them
 * too.
 */
#pragma once
// The Gregorian calendar table and the era-based tables built on it:
// Japanese, Taiwan, Korean and Thai.

#include <memory>

#include "data/dates/calendar_table.h"

// Serves several platform calendar types with the same arithmetic; the type set here changes only
// the reported type and the week start. Its one era is held apart from the Eras() list that the
// derived tables fill.
class TlxGregorianCalendarTable : public TlxCustomCalendarTable {
 public:
  static constexpr TClass kClass{"TlxGregorianCalendarTable", &TlxCustomCalendarTable::kClass,
                                 &ConstructInstance<TlxGregorianCalendarTable>};
  const TClass* ClassType() const override { return &kClass; }

  TlxGregorianCalendarTable();
  ~TlxGregorianCalendarTable() override;

  // The platform calendar type the table answers (1, 2 or 9 to 12).
  void SetCalendarType(int32_t type) { calendar_type_ = type; }

  int32_t AlgorithmKind() const override { return lxcakSolar; }
  int32_t WindowsCalendarType() const override { return calendar_type_; }
  const TlxEra& StandardEra() const override { return *standard_era_; }
  TDateTime LatestDate() const override;
  TDateTime EarliestDate() const override;
  int32_t LatestYear() const override { return 9999; }
  int32_t EarliestYear() const override { return 1; }
  void DecodeDateTimeParts(TlxCalendarDate& date, TDateTime value) const override;
  int32_t DayCountOfEraMonth(int32_t era, int32_t year, int32_t month) const override;
  int32_t DayCountOfEraYear(int32_t era, int32_t year) const override;
  int32_t LocaleWeekStart() const override;
  int32_t WholeWeeksOfYear(int32_t year) const override;
  // Holds for the era tables as well, since their eras renumber years but keep the Gregorian
  // months.
  int32_t MonthCountOfEraYear(int32_t /*era*/, int32_t /*year*/) const override { return 12; }
  int32_t WeekNumberOfCalendarDate(const TlxCalendarDate& date, int32_t first_weekday, int32_t rule) const override;
  bool FallsOnLeapDayInEra(int32_t era, int32_t year, int32_t month, int32_t day) const override;
  bool MonthIsLeapInEra(int32_t era, int32_t year, int32_t month) const override;
  bool YearIsLeapInEra(int32_t era, int32_t year) const override;
  TDateTime EncodeCalendarDate(const TlxCalendarDate& date) const override;

 protected:
  // Turns a year of the given era into a Gregorian year. The month lengths, leap-year tests and
  // encoding depend on it, so that they are right in the derived tables without being overridden
  // there.
  int32_t GregorianYearOf(int32_t era, int32_t year) const;

 private:
  std::unique_ptr<TlxEra> standard_era_;
  // Has no effect in the era tables, which override both methods that read it.
  int32_t calendar_type_ = 1;
};

// The era tables: the standard era is the list's last (current) era, the
// earliest date the first era's start.
class TlxJapaneseCalendarTable : public TlxGregorianCalendarTable {
 public:
  static constexpr TClass kClass{"TlxJapaneseCalendarTable", &TlxGregorianCalendarTable::kClass,
                                 &ConstructInstance<TlxJapaneseCalendarTable>};
  const TClass* ClassType() const override { return &kClass; }

  TlxJapaneseCalendarTable();

  // lxEraNamesOf asks the platform for names by this type and uses them only if there are as many
  // as eras in the list, five here; otherwise the names given in the constructor serve.
  int32_t WindowsCalendarType() const override { return 3; }
  const TlxEra& StandardEra() const override;
  TDateTime EarliestDate() const override;
  // This and EarliestYear are in era years, not Gregorian ones: 7981, the last year of the current
  // era, and 1, the first year of the oldest.
  int32_t LatestYear() const override;
  int32_t EarliestYear() const override;
  // Fixed to Sunday for the Taiwan, Korean and Thai tables too, whatever SetCalendarType was
  // given.
  int32_t LocaleWeekStart() const override { return 0; }
  void DecodeDateTimeParts(TlxCalendarDate& date, TDateTime value) const override;
  TDateTime EncodeCalendarDate(const TlxCalendarDate& date) const override;

 protected:
  // Replaces the era list (the Taiwan, Korean and Thai tables).
  void ReplaceEras(std::initializer_list<TlxEra*> eras);
};

// Has a single era with year 1 in 1912, which is therefore both the standard era and the source of
// the earliest date.
class TlxTaiwanCalendarTable : public TlxJapaneseCalendarTable {
 public:
  static constexpr TClass kClass{"TlxTaiwanCalendarTable", &TlxJapaneseCalendarTable::kClass,
                                 &ConstructInstance<TlxTaiwanCalendarTable>};
  const TClass* ClassType() const override { return &kClass; }

  TlxTaiwanCalendarTable();
  int32_t WindowsCalendarType() const override { return 4; }
};

// Its one era starts at Gregorian year 1 but already counts 2334 there, so EarliestYear returns
// 2334 and not 1.
class TlxKoreanCalendarTable : public TlxJapaneseCalendarTable {
 public:
  static constexpr TClass kClass{"TlxKoreanCalendarTable", &TlxJapaneseCalendarTable::kClass,
                                 &ConstructInstance<TlxKoreanCalendarTable>};
  const TClass* ClassType() const override { return &kClass; }

  TlxKoreanCalendarTable();
  int32_t WindowsCalendarType() const override { return 5; }
};

// Works like the Korean table with another offset: EarliestYear returns 544, which is Gregorian
// year 1.
class TlxThaiCalendarTable : public TlxJapaneseCalendarTable {
 public:
  static constexpr TClass kClass{"TlxThaiCalendarTable", &TlxJapaneseCalendarTable::kClass,
                                 &ConstructInstance<TlxThaiCalendarTable>};
  const TClass* ClassType() const override { return &kClass; }

  TlxThaiCalendarTable();
  int32_t WindowsCalendarType() const override { return 7; }
};

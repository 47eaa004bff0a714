/*
 * Defines small message objects that pair a kind tag with the indexes a view needs. Each concrete
 * constructor hands its class's kKind to the base, which stores it for Kind(), so the tag and the
 * real class agree and a cast after the switch is correct. The values are stored as given, without
 * range checks. Some descriptors carry no data, and their kind is the whole message.
 */
#pragma once
// Change descriptors: what a controller hands its owning view to say what
// changed, so that the view redraws only that. Every descriptor carries its
// kind, one per class, so that a view switches on Kind() and casts to the
// class of that kind instead of trying one class after another.

#include <cstdint>
#include <vector>

#include "data/controller/data_controller_types.h"
#include "platform/rtl/object.h"

// Each value belongs to exactly one class below. A new descriptor needs its own value here, a
// kKind that names it, and a case in the views that switch on the kind.
enum class TlxUpdateControlKind : uint8_t {
  kFocusedRecordChanged,
  kFocusedRowChanged,
  kGroupingChanging,
  kLayoutChanged,
  kUpdateRecord,
  kDataChanged,
  kBookmarkChanged,
  kSelectionChanged,
  kSearchChanged,
};

class TlxUpdateControlInfo : public TObject {
 public:
  static constexpr TClass kClass{"TlxUpdateControlInfo", &TObject::kClass};
  const TClass* ClassType() const override { return &kClass; }

  // Tells the receiver which descriptor class it may cast to, without walking the class chain that
  // ClassType() gives.
  TlxUpdateControlKind Kind() const { return kind_; }

 protected:
  // Only the descriptor classes below exist, each passing its own kind.
  explicit TlxUpdateControlInfo(TlxUpdateControlKind kind) : kind_(kind) {}

 private:
  // Set once by the constructor and never changed, so the answer holds for the object's whole
  // life.
  TlxUpdateControlKind kind_;
};

class TlxFocusedRecordChangedInfo : public TlxUpdateControlInfo {
 public:
  static constexpr TClass kClass{"TlxFocusedRecordChangedInfo", &TlxUpdateControlInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  // Available without an object, so a case label can name the class's constant instead of the
  // enumerator.
  static constexpr TlxUpdateControlKind kKind = TlxUpdateControlKind::kFocusedRecordChanged;
  // Mind the argument order: the record pair comes previous first, the row pair current first. All
  // four are int32_t, so swapped arguments compile without an error.
  TlxFocusedRecordChangedInfo(int32_t previous_record, int32_t record, int32_t row, int32_t previous_row,
                              bool previous_focus_changed)
      : TlxUpdateControlInfo(kKind),
        PrevFocusedRecordIndex(previous_record),
        FocusedRecordIndex(record),
        FocusedRowIndex(row),
        PrevFocusedRowIndex(previous_row),
        PrevFocusChanged(previous_focus_changed) {}
  // Record and row indexes are separate numberings, so these must not be compared with the row
  // fields below.
  int32_t PrevFocusedRecordIndex;
  int32_t FocusedRecordIndex;
  int32_t FocusedRowIndex;
  int32_t PrevFocusedRowIndex;
  // The focus moved although record and level compare equal (leaving the
  // new-item row, for one).
  bool PrevFocusChanged;
};

class TlxFocusedRowChangedInfo : public TlxUpdateControlInfo {
 public:
  static constexpr TClass kClass{"TlxFocusedRowChangedInfo", &TlxUpdateControlInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  static constexpr TlxUpdateControlKind kKind = TlxUpdateControlKind::kFocusedRowChanged;
  // Takes the previous row first, although the fields are declared with the current row first. A
  // call with (3, 5) means that the focus went from row 3 to row 5.
  TlxFocusedRowChangedInfo(int32_t previous_row, int32_t row)
      : TlxUpdateControlInfo(kKind), FocusedRowIndex(row), PrevFocusedRowIndex(previous_row) {}
  int32_t FocusedRowIndex;
  int32_t PrevFocusedRowIndex;
};

// Carries no indexes, so a receiver that needs details has to ask the controller.
class TlxGroupingChangingInfo : public TlxUpdateControlInfo {
 public:
  static constexpr TClass kClass{"TlxGroupingChangingInfo", &TlxUpdateControlInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  static constexpr TlxUpdateControlKind kKind = TlxUpdateControlKind::kGroupingChanging;
  TlxGroupingChangingInfo() : TlxUpdateControlInfo(kKind) {}
};

class TlxLayoutChangedInfo : public TlxUpdateControlInfo {
 public:
  static constexpr TClass kClass{"TlxLayoutChangedInfo", &TlxUpdateControlInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  static constexpr TlxUpdateControlKind kKind = TlxUpdateControlKind::kLayoutChanged;
  TlxLayoutChangedInfo() : TlxUpdateControlInfo(kKind) {}
};

// Narrows the change to a single record. The index is a record index, so a view that works by rows
// has to map it first.
class TlxUpdateRecordInfo : public TlxUpdateControlInfo {
 public:
  static constexpr TClass kClass{"TlxUpdateRecordInfo", &TlxUpdateControlInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  static constexpr TlxUpdateControlKind kKind = TlxUpdateControlKind::kUpdateRecord;
  explicit TlxUpdateRecordInfo(int32_t record) : TlxUpdateControlInfo(kKind), RecordIndex(record) {}
  int32_t RecordIndex;
};

class TlxDataChangedInfo : public TlxUpdateControlInfo {
 public:
  static constexpr TClass kClass{"TlxDataChangedInfo", &TlxUpdateControlInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  static constexpr TlxUpdateControlKind kKind = TlxUpdateControlKind::kDataChanged;
  // Both indexes are kept whatever the change kind is, so a receiver should look at ChangeKind
  // before it relies on either of them.
  TlxDataChangedInfo(TlxDataChangeKind change_kind, int32_t item, int32_t record)
      : TlxUpdateControlInfo(kKind), ChangeKind(change_kind), ItemIndex(item), RecordIndex(record) {}
  // What changed in the data: one value, one record, added or deleted
  // records, or everything.
  TlxDataChangeKind ChangeKind;
  int32_t ItemIndex;
  int32_t RecordIndex;
};

class TlxBookmarkChangedInfo : public TlxUpdateControlInfo {
 public:
  static constexpr TClass kClass{"TlxBookmarkChangedInfo", &TlxUpdateControlInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  static constexpr TlxUpdateControlKind kKind = TlxUpdateControlKind::kBookmarkChanged;
  TlxBookmarkChangedInfo() : TlxUpdateControlInfo(kKind) {}
};

class TlxSelectionChangedInfo : public TlxUpdateControlInfo {
 public:
  static constexpr TClass kClass{"TlxSelectionChangedInfo", &TlxUpdateControlInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  static constexpr TlxUpdateControlKind kKind = TlxUpdateControlKind::kSelectionChanged;
  // Leaves the row list empty, so this form reports a selection change without naming rows.
  TlxSelectionChangedInfo() : TlxUpdateControlInfo(kKind) {}
  // The rows form: row 1 unless -1, row 2 unless -1 or equal to row 1.
  TlxSelectionChangedInfo(int32_t row1, int32_t row2) : TlxUpdateControlInfo(kKind) {
    // Dropping -1 and the duplicate means a view handles each row once: (4, 4) gives one row, (-1,
    // 7) gives just row 7 at position 0, and (2, 7) gives both in that order.
    if (row1 != -1)
      rows_.push_back(row1);
    if (row2 != -1 && row2 != row1)
      rows_.push_back(row2);
  }
  // Zero comes from the form without rows and also from (-1, -1); a receiver cannot tell the two
  // apart.
  int32_t RowIndexCount() const { return static_cast<int32_t>(rows_.size()); }
  // Takes a position in this list, not a row index; a position outside 0 to RowIndexCount() - 1
  // throws std::out_of_range.
  int32_t RowIndexAt(int32_t position) const { return rows_.at(static_cast<size_t>(position)); }

 private:
  std::vector<int32_t> rows_;
};

// Holds neither the text nor the column, so a view reads the current search state from the
// controller when it handles this.
class TlxSearchChangedInfo : public TlxUpdateControlInfo {
 public:
  static constexpr TClass kClass{"TlxSearchChangedInfo", &TlxUpdateControlInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  static constexpr TlxUpdateControlKind kKind = TlxUpdateControlKind::kSearchChanged;
  TlxSearchChangedInfo() : TlxUpdateControlInfo(kKind) {}
};

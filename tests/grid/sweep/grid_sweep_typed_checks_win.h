#pragma once
// Where a value the user typed may be after a run: in the record it was
// typed into, or nowhere. A refused value may be neither stored nor left in
// the working copy of an edit still open (a later post would store it); a
// detail's open edit is posted, kept or refused with a report, never
// dropped. Each record of both datasets is read field by field, the
// records a program's filter hides among them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/controls_disabled_scope.h"
#include "tests/grid/sweep/grid_sweep_checks_win.h"
#include "tests/grid/sweep/grid_sweep_world_win.h"

namespace grid_sweep {

// The record a text was typed into: a customer by its key, or a page by
// its size (the pages' names are part of their detail's key, and the
// text is typed over one).
struct TTypedTarget {
  bool detail = false;
  double key = 0;
  std::string text;

  bool Any() const { return !text.empty(); }
  const char* KeyField() const { return detail ? "Groesse" : "Sortkey"; }
  std::string Name() const {
    return detail ? "the page of size " + std::to_string(static_cast<int>(key))
                  : "customer " + std::to_string(static_cast<int>(key));
  }
};

// Whether `value` is what the user typed: the whole text, or its end
// where the first characters met an error (the editor opens on the next
// one).
inline bool TypedBy(std::string_view typed, std::string_view value) { return !value.empty() && typed.ends_with(value); }

// One record as read: each field's text by the field's name.
struct TReadRecord {
  std::string name;
  bool typed_into = false;
  std::vector<std::pair<std::string, std::string>> fields;
};

inline bool IsTypedRecord(TDataSet& data, bool detail, const TTypedTarget& typed) {
  if (!typed.Any() || typed.detail != detail)
    return false;
  TField* key = data.FieldByName(typed.KeyField());
  return !key->IsNull() && key->AsFloat() == typed.key;
}

// Every record of `data` read field by field, the filter lifted and the
// cursor walked: for the end of a run only, once nothing is edited.
inline std::vector<TReadRecord> ReadEveryRecord(TClientDataSet& data, bool detail, const TTypedTarget& typed) {
  std::vector<TReadRecord> records;
  if (!data.Active() || data.State() != dsBrowse)
    return records;
  // The filter lifted inside the batch: the grid over the dataset reloads
  // once, at the batch's end, not once more for the filter.
  TControlsDisabledScope batch(data);
  data.SetFiltered(false);
  for (data.First(); !data.Eof(); data.Next()) {
    TReadRecord record;
    record.typed_into = IsTypedRecord(data, detail, typed);
    record.name = (detail ? "page " : "customer ") + data.FieldByName(detail ? "Groesse" : "Sortkey")->AsString();
    for (int32_t index = 0; index < data.FieldCount(); ++index) {
      TField* field = data.Fields()[index];
      record.fields.emplace_back(field->FieldName(), field->AsString());
    }
    records.push_back(std::move(record));
  }
  return records;
}

// Whether a field's value shows the typed text: as the value itself or a
// calculated text around it, or as the tail of it that an editor took
// after its first keys. A text the user stopped typing after a key or two
// (the program moved the grid on under the typing) is a part of many a
// stored value: it shows only as the whole value or its calculated text.
inline bool HoldsTypedText(std::string_view typed, std::string_view field, std::string_view value) {
  constexpr size_t kDistinctLength = 3;
  const bool shown = typed.size() >= kDistinctLength
                         ? value.find(typed) != std::string_view::npos
                         : value == typed || (value.size() > typed.size() && value.ends_with(typed) &&
                                              value[value.size() - typed.size() - 1] == ' ');
  return shown || (field == "Datei" && TypedBy(typed, value));
}

// The typed text is in no field of any record but the typed one's (its
// calculated text shows it too), and there only where `may_be_stored`.
inline void CheckTypedValueEverywhere(TSweepWorld& world, const TTypedTarget& typed, bool may_be_stored,
                                      TProblems& problems) {
  if (!typed.Any())
    return;
  for (const bool detail : {false, true}) {
    TSweepDataSet* data = detail ? world.pages.get() : world.files.get();
    if (data == nullptr)
      continue;
    for (const TReadRecord& record : ReadEveryRecord(data->cds, detail, typed))
      for (const auto& [field, value] : record.fields) {
        if (!HoldsTypedText(typed.text, field, value))
          continue;
        if (!record.typed_into)
          problems.push_back(record.name + "'s " + field + " holds \"" + value + "\", typed into " + typed.Name());
        else if (!may_be_stored)
          problems.push_back(record.name + "'s " + field + " holds the refused \"" + value + "\"");
      }
  }
}

// The working copy of an edit still open: it is the typed record's, or
// holds nothing typed; and a refused value is not in it.
inline void CheckWorkingCopy(TSweepWorld& world, const TTypedTarget& typed, bool refused, TProblems& problems) {
  if (!typed.Any())
    return;
  for (const bool detail : {false, true}) {
    TSweepDataSet* data = detail ? world.pages.get() : world.files.get();
    if (data == nullptr || !data->cds.Active() || (data->cds.State() != dsEdit && data->cds.State() != dsInsert))
      continue;
    const std::string value = data->cds.FieldByName("Datei")->AsString();
    if (!TypedBy(typed.text, value))
      continue;
    if (!IsTypedRecord(data->cds, detail, typed))
      problems.push_back(std::string("the open edit of ") + (detail ? "page " : "customer ") +
                         data->cds.FieldByName(detail ? "Groesse" : "Sortkey")->AsString() + " holds \"" + value +
                         "\", typed into " + typed.Name());
    else if (refused)
      problems.push_back("the open edit of " + typed.Name() + " keeps the refused \"" + value +
                         "\": a later post stores it");
  }
}

// Where a detail's typed value went: stored in its page, still in the
// page's open edit, or refused with an error told.
inline bool DetailValueStoredOrEdited(TSweepWorld& world, const TTypedTarget& typed) {
  if (world.pages == nullptr || !world.pages->cds.Active())
    return false;
  TClientDataSet& pages = world.pages->cds;
  if ((pages.State() == dsEdit || pages.State() == dsInsert) && IsTypedRecord(pages, true, typed))
    return pages.FieldByName("Datei")->AsString() == typed.text;
  return pages.State() == dsBrowse && VarToStr(pages.Lookup("Groesse", Variant(typed.key), "Datei")) == typed.text;
}

// Whether `value` is what is left of the typed text when its first keys
// were lost: a tail of it, not the whole.
inline bool TailWithoutFirstKeys(std::string_view typed, std::string_view value) {
  return !value.empty() && value.size() < typed.size() && typed.ends_with(value);
}

// What the run saw of the keys the user typed, beside the records.
struct TTypedKeysSeen {
  // An open cell editor shows the whole text, or only a tail of it.
  bool whole_in_editor = false;
  bool tail_in_editor = false;
  // The keys were refused with a German text told: a check of the value,
  // the controller's refusal of a key whose edit the program left, the
  // grid's notice that gave the value up.
  bool refusal_told = false;
  // The program's own handler raised, or its action met an error, while
  // the keys were typed: a key it met is lost with that error told.
  bool program_error_told = false;
  // A key met a focused cell that takes no typing and no edit of the
  // typed dataset began: the grid opened no editor to take the keys, and
  // no record's value is in question. Only there: where the program's
  // code took the view from the grid while the editor was being prepared
  // for the first key (it collapsed the master row of the detail typed
  // into), the grid tells the key, and a key with no word is dropped.
  bool met_no_typing_cell = false;
};

// Every key the user typed into a cell ends whole in the record the grid
// showed focused when it was pressed (stored or in its open edit), whole
// in the open editor, or refused with a word; and no tail of it (the
// first keys lost) is stored or left in an editor, where a later leave
// would store it. Where the program's code ended or moved the edit the
// first key began, a key swallowed or its followers written alone are
// what this finds: "eu" of "neu". A record gone or a dataset closed takes
// the keys with it.
inline void CheckTypedKeysAccountedFor(TSweepWorld& world, const TTypedTarget& typed, const TTypedKeysSeen& seen,
                                       TProblems& problems) {
  TSweepDataSet* data = typed.detail ? world.pages.get() : world.files.get();
  if (!typed.Any() || data == nullptr || !data->cds.Active())
    return;
  TClientDataSet& cds = data->cds;
  // What the typed record holds: its open edit's working copy, or what
  // is stored.
  std::string held;
  if ((cds.State() == dsEdit || cds.State() == dsInsert) && IsTypedRecord(cds, typed.detail, typed)) {
    held = cds.FieldByName("Datei")->AsString();
  } else {
    if (cds.Lookup(typed.KeyField(), Variant(typed.key), typed.KeyField()).IsNull())
      return;
    held = VarToStr(cds.Lookup(typed.KeyField(), Variant(typed.key), "Datei"));
  }
  if (!seen.program_error_told) {
    if (TailWithoutFirstKeys(typed.text, held))
      problems.push_back(typed.Name() + " holds \"" + held + "\" of the typed \"" + typed.text +
                         "\": its first keys were lost" + (seen.refusal_told ? " though refused" : " without a word"));
    if (seen.tail_in_editor)
      problems.push_back("the open editor shows only a tail of the typed \"" + typed.text +
                         "\": its first keys were lost");
  }
  if (held != typed.text && !seen.met_no_typing_cell && !seen.whole_in_editor && !seen.refusal_told &&
      !seen.program_error_told)
    problems.push_back("the keys \"" + typed.text + "\" typed into " + typed.Name() +
                       " are in no record and no editor, and no refusal was told: dropped without a word (" +
                       typed.Name() + " holds \"" + held + "\", dataset state " +
                       std::to_string(static_cast<int>(cds.State())) + ")");
}

// A typed value that reached its record's working copy (the field's
// OnChange told it), or stood whole in the cell's editor when the user
// left the cell (`left_whole_in_editor`: a leave whose record the program
// moved meanwhile gives it up before any write), is posted, kept in the
// open edit or in the cell's editor, or refused by a check of it or the
// controller, or given up with the grid's notice (`refused_or_given_up`,
// with the error told, which the run checks apart): on the master as on
// a detail. An error told elsewhere (a move,
// a reload, the program's own action failing) is no leave to drop it. A
// record that is gone (deleted, hidden by a filter) or a dataset closed
// takes its value with it. `given_before`: the program gave the value to
// its record's edit before the run (the controller's edit, which reaches
// the field only at the post).
inline void CheckTypedValueKept(TSweepWorld& world, const TTypedTarget& typed, bool given_before,
                                bool left_whole_in_editor, bool refused_or_given_up, bool editor_holds_it,
                                TProblems& problems) {
  TSweepDataSet* data = typed.detail ? world.pages.get() : world.files.get();
  if (!typed.Any() || refused_or_given_up || editor_holds_it || data == nullptr || !data->cds.Active())
    return;
  if (!given_before && !left_whole_in_editor &&
      !data->WroteAny([&](const std::string& text) { return TypedBy(typed.text, text); }))
    return;
  TClientDataSet& cds = data->cds;
  if ((cds.State() == dsEdit || cds.State() == dsInsert) && IsTypedRecord(cds, typed.detail, typed) &&
      TypedBy(typed.text, cds.FieldByName("Datei")->AsString()))
    return;
  if (cds.State() != dsBrowse)
    return;
  const Variant stored = cds.Lookup(typed.KeyField(), Variant(typed.key), "Datei");
  if (cds.Lookup(typed.KeyField(), Variant(typed.key), typed.KeyField()).IsNull() ||
      TypedBy(typed.text, VarToStr(stored)))
    return;
  problems.push_back("the value typed into " + typed.Name() + " (\"" + typed.text + "\") reached its edit" +
                     (left_whole_in_editor ? " or stood whole in the editor at the leave" : "") +
                     ", and was dropped without a word: stored is \"" + VarToStr(stored) + "\"");
}

}  // namespace grid_sweep

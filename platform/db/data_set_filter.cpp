// TDataSet: filters (an expression text and the OnFilterRecord handler).

#include "platform/db/data_set.h"
#include "platform/db/data_set_internal.h"
#include "platform/db/filter_expression.h"
#include "platform/db/record_store.h"
#include "platform/rtl/scope.h"

bool TDataSet::FilterActive() const { return filtered_ && (filter_expression_ != nullptr || on_filter_record_); }

// The program's OnFilterRecord may close the dataset: the pass over the
// records (a filter applied, a posted record's test) has none left.
bool TDataSet::RecordPassesFilter(std::byte* block) {
  TTemporaryRecord filtering(*this, block, dsFilter);
  if (has_calculated_fields_)
    CalculateFields(block);
  bool accept = true;
  if (filter_expression_ != nullptr)
    accept = filter_expression_->Matches(filter_options_);
  if (accept && on_filter_record_) {
    const uint64_t closings = closings_;
    {
      const TProgramCodeCall code(this);
      on_filter_record_(this, accept);
    }
    ThrowIfClosedSince(closings);
  }
  return accept;
}

void TDataSet::CompileFilter() {
  filter_expression_.reset();
  if (filter_text_.find_first_not_of(" \t\r\n") != std::string::npos)
    filter_expression_ = TFilterExpression::Parse(filter_text_, fields_);
}

void TDataSet::ApplyFilterChange(const std::function<void()>& restore_setting) {
  if (!Active())
    return;
  {
    TScopeFail restore(restore_setting);
    RefuseInsideOperation(TDataSetCall::kFilter);
    FilterRecords();
  }
  ShowFirstFilteredRecord();
}

void TDataSet::FilterRecords() {
  CheckBrowseMode();
  if (filtered_)
    CompileFilter();
  else
    filter_expression_.reset();
  if (FilterActive())
    Records().ApplyFilter([this](std::byte* block) { return RecordPassesFilter(block); });
  else
    Records().ClearFilter();
}

// The filter stays applied when reading the first record it shows raises
// (a program's OnCalcFields): taking it back would run the program's
// handlers over every record again while the error unwinds, and they may
// raise once more. The controls hear of the records now shown either way,
// as after a delete.
void TDataSet::ShowFirstFilteredRecord() {
  const int32_t count = Records().Count();
  position_ = count > 0 ? 0 : -1;
  bof_ = true;
  eof_ = count == 0;
  ReadActiveRecordTellingControls();
}

void TDataSet::SetFilter(const std::string& text) {
  if (text == filter_text_)
    return;
  const std::string previous = filter_text_;
  filter_text_ = text;
  if (!filtered_)
    return;
  ApplyFilterChange([&] {
    filter_text_ = previous;
    CompileFilter();
  });
}

void TDataSet::SetFiltered(bool filtered) {
  if (filtered == filtered_)
    return;
  filtered_ = filtered;
  ApplyFilterChange([&] {
    filtered_ = !filtered;
    if (filtered_)
      CompileFilter();
    else
      filter_expression_.reset();
  });
}

void TDataSet::SetFilterOptions(TFilterOptions options) {
  if (options == filter_options_)
    return;
  const TFilterOptions previous = filter_options_;
  filter_options_ = options;
  if (!filtered_)
    return;
  ApplyFilterChange([&] { filter_options_ = previous; });
}

void TDataSet::SetOnFilterRecord(TFilterRecordEvent handler) {
  TFilterRecordEvent previous = std::move(on_filter_record_);
  on_filter_record_ = std::move(handler);
  if (!filtered_)
    return;
  ApplyFilterChange([&] { on_filter_record_ = std::move(previous); });
}

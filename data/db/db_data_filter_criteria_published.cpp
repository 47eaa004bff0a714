// The stored form of a dataset-bound controller's filter and of its data
// mode settings.

#include "data/controller/data_controller.h"
#include "data/db/db_data_filter_criteria.h"
#include "data/db/db_data_mode_controller.h"
#include "platform/rtl/property.h"

void TlxDBDataFilterCriteria::Publish(TPropertyListBuilder& properties) {
  using C = TlxDBDataFilterCriteria;
  auto p = properties.For<C>();
  p.Boolean("AutoDataSetFilter", &C::AutoDataSetFilter, &C::SetAutoDataSetFilter, false);
  p.String("DateTimeFormat", &C::DateTimeFormat, &C::SetDateTimeFormat);
  p.Boolean("IgnoreOrigin", &C::IgnoreOrigin, &C::SetIgnoreOrigin, true);
  p.Boolean("SupportedLike", &C::SupportedLike, &C::SetSupportedLike, true);
  p.Boolean("TranslateBetween", &C::TranslateBetween, &C::SetTranslateBetween, false);
  p.Boolean("TranslateIn", &C::TranslateIn, &C::SetTranslateIn, false);
  p.Boolean("TranslateLike", &C::TranslateLike, &C::SetTranslateLike, false);
  p.Event("OnBeforeChange", &C::OnBeforeChange);
  p.Event("OnFormatFilterTextValue", &C::OnFormatFilterTextValue);
}

// DetailCursorSync and MirrorDataSetInserts are settings of the code that
// uses the controller, not of a form: they are not stored.
void TlxDBDataModeController::Publish(TPropertyListBuilder& properties) {
  using C = TlxDBDataModeController;
  auto p = properties.For<C>();
  p.Boolean("DetailInSQLMode", &C::DetailInSQLMode, &C::SetDetailInSQLMode, false);
  p.Boolean("GridMode", &C::GridMode, &C::SetGridMode, false);
  p.Integer("GridModeBufferCount", &C::GridModeBufferCount, &C::SetGridModeBufferCount, 0);
  p.Boolean("SmartRefresh", &C::SmartRefresh, &C::SetSmartRefresh, false);
  p.Boolean("SyncMode", &C::SyncMode, &C::SetSyncMode, true);
  p.Event("OnDetailFirst", &C::OnDetailFirst);
  p.Event("OnDetailIsCurrentQuery", &C::OnDetailIsCurrentQuery);
}

// The stored form of a data controller's filter: Active, and the condition
// tree as the binary property "Criteria" in the binary filter format.

#include "data/controller/data_filter_criteria.h"
#include "data/controller/data_controller.h"
#include "platform/rtl/filer.h"

void TlxDataFilterCriteria::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxDataFilterCriteria>();
  p.Boolean("Active", &TlxDataFilterCriteria::Active, &TlxDataFilterCriteria::SetActive, false);
}

void TlxDataFilterCriteria::DefineProperties(TFiler& filer) {
  TlxFilterCriteria::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "Criteria", [this](TStream& stream) { LoadFromBinaryStream(stream); },
      [this](TStream& stream) { SaveToBinaryStream(stream, 0); }, IsStored());
}

// The stored form of a data controller's filter: Active, and the condition
// tree as the binary property "Criteria" in the binary filter format.

#include "data/controller/data_filter_criteria.h"
#include "data/controller/data_controller.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/memory_stream.h"

void TlxDataFilterCriteria::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxDataFilterCriteria>();
  p.Boolean("Active", &TlxDataFilterCriteria::Active, &TlxDataFilterCriteria::SetActive, false);
  p.Event("OnGetValueList", &TlxDataFilterCriteria::OnGetValueList);
}

void TlxDataFilterCriteria::DefineProperties(TFiler& filer) {
  TlxFilterCriteria::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "Criteria", [this](TStream& stream) { ReadCriteria(stream); },
      [this](TStream& stream) { SaveToBinaryStream(stream, 0); }, IsStored());
}

void TlxDataFilterCriteria::ReadCriteria(TStream& stream) {
  if (!IsOwnerLoading()) {
    LoadFromBinaryStream(stream);
    return;
  }
  auto bytes = std::make_unique<TMemoryStream>();
  bytes->LoadFromStream(stream);
  // Checked now, so a damaged filter fails the form's read and not the end
  // of loading; the links are left for the real read. (While the owner
  // loads, a criteria of the controller tells it of no change.)
  TlxDataFilterCriteria check(&controller_);
  check.SetIsWideText(IsWideText());
  check.LoadFromBinaryStream(*bytes);
  pending_criteria_ = std::move(bytes);
}

void TlxDataFilterCriteria::LoadPendingCriteria() {
  if (pending_criteria_ == nullptr)
    return;
  std::unique_ptr<TMemoryStream> bytes = std::move(pending_criteria_);
  bytes->SetPosition(0);
  LoadFromBinaryStream(*bytes);
}

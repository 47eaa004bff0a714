#pragma once
// The vocabulary shared by the data controller's parts: sort orders, change
// kinds, options, the no-record sentinel, row infos and the exception.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "data/storage/data_controller_texts.h"
#include "data/storage/read_errors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"

enum TlxDataSortOrder : uint8_t { soNone = 0, soAscending = 1, soDescending = 2 };

enum TlxDataChangeKind : uint8_t { dckValue = 0, dckRecord = 1, dckAdded = 2, dckDeleted = 3, dckAll = 4 };

// What an editing value is: a plain value; the text typed in an editor (an
// empty text stores Null, a bound dataset field parses it); or, for a lookup
// field, the values of its key fields.
enum class TlxEditingValueKind : uint8_t { kValue = 0, kEditText = 1, kLookupKeys = 2 };

enum TlxDataControllerOption : uint16_t {
  dcoAnsiSort = 1,
  dcoCaseInsensitive = 2,
  dcoAssignGroupingValues = 4,
  dcoAssignMasterDetailKeys = 8,
  dcoSaveExpanding = 16,
  dcoSortByDisplayText = 32,
  dcoFocusTopRowAfterSorting = 64,
  dcoGroupsAlwaysExpanded = 128,
  dcoImmediatePost = 256,
  dcoInsertOnNewItemRowFocusing = 512,
};
using TlxDataControllerOptions = uint16_t;
inline constexpr TlxDataControllerOptions kLxDefaultDataControllerOptions =
    dcoAssignGroupingValues | dcoAssignMasterDetailKeys | dcoSaveExpanding;

// The edited-record index while nothing is edited: -2147483647, apart from
// both -1 (no record) and the lowest int32.
inline constexpr int32_t kLxNoEditedRecord = -2147483647;

// What a row shows: a group row has a level below the grouping level count,
// a data row the level count itself.
struct TlxRowInfo {
  int32_t Level = 0;
  int32_t RecordIndex = -1;
  int32_t RecordListIndex = -1;
  bool Expanded = false;
};

class ElxInvalidDataControllerOperation : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "ElxInvalidDataControllerOperation"; }
};

// The refusal of an edit, a post or a delete of a source's current record
// that the controller does not show focused. The program's user reads it,
// so it is worded in the program's German. It is registered under a
// product key of its own the first time a controller error is raised, so
// that the module's table keeps its order.
inline constexpr TlxResourceString lxSDataCurrentRecordNotFocused{"lxSDataCurrentRecordNotFocused"};
inline constexpr const char kLxDataControllerEditingProductKey[] = "LxDataControllerEditing";
// How many more errors followed the first in one load (see TlxReadErrors).
inline constexpr TlxResourceString lxSDataLoadErrorFollowed{"lxSDataLoadErrorFollowed"};
inline constexpr TlxResourceString lxSDataLoadErrorsFollowed{"lxSDataLoadErrorsFollowed"};
// How many more records a handler given up was not asked for.
inline constexpr TlxResourceString lxSDataLoadRecordLeftUnasked{"lxSDataLoadRecordLeftUnasked"};
inline constexpr TlxResourceString lxSDataLoadRecordsLeftUnasked{"lxSDataLoadRecordsLeftUnasked"};
// A record's details expanded or collapsed while the program's code of an
// operation of the tree's datasets runs (see WaitForOperationInTree).
inline constexpr TlxResourceString lxSDataDetailsOperationUnderWay{"lxSDataDetailsOperationUnderWay"};
// The same while a detail clone below works on a notice or its own edit,
// or a view lays out or paints its rows: the collapse would free them
// under their feet.
inline constexpr TlxResourceString lxSDataDetailsAtWork{"lxSDataDetailsAtWork"};
// How many different errors followed the first while a reload expanded
// again the details it kept.
inline constexpr TlxResourceString lxSDataExpansionErrorFollowed{"lxSDataExpansionErrorFollowed"};
inline constexpr TlxResourceString lxSDataExpansionErrorsFollowed{"lxSDataExpansionErrorsFollowed"};
// A delete of a selection, or a selection, whose record the program's code
// moved the cursor away from or changed between the controller's move to
// it and the act (an AfterScroll that moves on or deletes).
inline constexpr TlxResourceString lxSDataDeleteRecordMoved{"lxSDataDeleteRecordMoved"};
inline constexpr TlxResourceString lxSDataSelectRecordMoved{"lxSDataSelectRecordMoved"};
// A value whose edit the program's code the edit's beginning ran ended or
// moved away from.
inline constexpr TlxResourceString lxSDataEditRecordMoved{"lxSDataEditRecordMoved"};
// Registers those texts once; later calls do nothing.
void lxRegisterDataControllerEditingStrings();

// Raises the first error a load met once the load is whole (nothing when
// it met none): the error itself, or, when more followed, one report of
// its text and how many followed.
void lxRaiseLoadErrors(const TlxReadErrors& errors);
// Raises the errors of the details a reload expanded again (nothing when
// `errors` is empty) as one failure, the reload's: the first error; the
// same failure met again (a handler that raises at every load) is that
// one, and a different one is counted in it.
void lxRaiseExpansionErrors(const std::vector<std::exception_ptr>& errors);

// Raises ElxInvalidDataControllerOperation with one of the module's texts.
[[noreturn]] void lxDataControllerError(const TlxResourceString& text);
// Raises ElxInvalidDataControllerOperation with a message already looked up.
[[noreturn]] void lxRaiseDataControllerError(const std::string& message);

// A part built from a class reference for its owner (the owner is passed to
// the part's constructor); EInvalidOperation when the class is not a T.
template <class T>
std::unique_ptr<T> lxCreatePart(const TClass* cls, TObject* owner) {
  std::unique_ptr<TObject> instance(cls->CreateInstance(owner));
  auto* typed = dynamic_cast<T*>(instance.get());
  if (typed == nullptr)
    throw EInvalidOperation("Class " + std::string(cls->ClassName()) + " is not a " +
                            std::string(T::kClass.ClassName()));
  instance.release();
  return std::unique_ptr<T>(typed);
}

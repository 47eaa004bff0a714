/*
 * Makes sure the dispatcher knows where a logger's messages go before one is sent. SendMessage
 * looks up the logger's dispatch id, renews it if it is unknown or old, registers the destination
 * string if it differs from the one recorded for that id, and then calls the transport's virtual
 * Send. Registrations and releases travel through the same Send as control messages. Threads share
 * the id table under lock_, which is taken for each table access and is not held while a message
 * is being sent.
 */
#include "logging/connection.h"

#include <exception>
#include <mutex>

#include "logging/dispatcher_process.h"
#include "logging/guid_text.h"
#include "logging/logger.h"
#include "logging/manager.h"
#include "logging/message_record.h"
#include "logging/message_types.h"

TLogWireConnection::TLogWireConnection(TLogWireManager& manager) : manager_(manager) {}

TLogWireConnection::~TLogWireConnection() = default;

bool TLogWireConnection::CanSend() { return true; }

// Answers 0, which callers read as failure, so a transport must override this to deliver anything.
int32_t TLogWireConnection::Send(const TLogWireMessage& /*message*/) { return 0; }

void TLogWireConnection::Close() {}

int32_t TLogWireConnection::SendMessage(const TLogWireLogger& logger, std::string& dispatch_id,
                                        TDateTime& dispatch_date, TLogWireMessage& message) {
  if (!CanSend())
    return 0;
  // The index is -1 for an empty id and for one no longer in the table, as after
  // ReleaseDispatchIds. For the age test below, if today is day 100, an id dated 99 is kept and
  // one dated 98 is renewed.
  int32_t index = IndexOfDispatchId(dispatch_id);
  // An id made before yesterday is renewed; the old one stays in the table
  // until the connection releases them all.
  if ((dispatch_id.empty() || index < 0 || Date() - 1 > dispatch_date) &&
      !TryNewDispatchId(dispatch_id, dispatch_date, index))
    return 0;

  TLogWireDestination& destination = GetLoggerDestination(logger);
  // A new id has no recorded string, and an empty optional differs from every string, even an
  // empty one, so a new id is registered in any case.
  const std::optional<std::string> registered = RegisteredDestination(index);
  if (registered != destination.GetDestinationString()) {
    if (registered) {
      // The destination changed since the id was registered: the
      // dispatcher gets a fresh id for the new one.
      ReleaseDispatchId(dispatch_id, logger.Category());
      // Also moves index to the new entry, so the registration below is recorded there and not
      // under the released id.
      if (!TryNewDispatchId(dispatch_id, dispatch_date, index))
        return 0;
    }
    std::string registered_text;
    if (!RegisterDestination(dispatch_id, destination, logger.Category(), &registered_text))
      return 0;
    // Recorded only after the dispatcher accepted it. After a refusal the entry stays unregistered
    // and the next call with this id tries again.
    SetRegisteredDestination(index, std::move(registered_text));
  }

  // Set this late because the id may have been replaced above.
  message.DispatchId = dispatch_id;
  // Only transport errors become 0 here. ELogWireInvalidDestination is raised earlier, outside
  // this block, and reaches the caller.
  try {
    return Send(message);
  } catch (const std::exception&) {
    return 0;
  }
}

void TLogWireConnection::NewDispatchId(std::string& dispatch_id, TDateTime& date, int32_t& index) {
  // The GUID is made before the date or the table is touched, so a failure here leaves all of them
  // unchanged.
  dispatch_id = NewGuidText();
  date = Date();
  std::lock_guard<TCriticalSection> guard(lock_);
  table_.push_back({dispatch_id, std::nullopt});
  // Read under the same lock as the append; otherwise another thread's entry could be last by now.
  index = static_cast<int32_t>(table_.size() - 1);
}

std::vector<uint8_t> TLogWireConnection::BuildRecord(const TLogWireMessage& message) const {
  const TLogWireRecordSize size = GetRecordSize(message);
  std::vector<uint8_t> record(size.Size, 0);
  FillRecord(message, size, record);
  return record;
}

bool TLogWireConnection::TryNewDispatchId(std::string& dispatch_id, TDateTime& date, int32_t& index) {
  // Making the id is part of the delivery: a failure gives 0 like a failed
  // send, and the logger's id stays as it was.
  try {
    NewDispatchId(dispatch_id, date, index);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string TLogWireConnection::NewGuidText() { return LogWireNewGuidText(); }

TLogWireDestination& TLogWireConnection::GetLoggerDestination(const TLogWireLogger& logger) const {
  TLogWireDestination* own = logger.Destination();
  return own != nullptr ? *own : manager_.DefaultDestination();
}

bool TLogWireConnection::RegisterDestination(const std::string& dispatch_id, TLogWireDestination& destination,
                                             std::string_view category, std::string* registered_text) {
  // Must precede the send, so that an invalid destination raises before the dispatcher hears of
  // it.
  destination.ValidateAll();
  std::string text = destination.GetDestinationString();
  // Filled even when the dispatcher then refuses, so the caller has to check the result before
  // using it.
  if (registered_text != nullptr)
    *registered_text = text;
  return SendControlMessage(lwmtRegisterDestination, dispatch_id, std::move(text), category) != 0;
}

bool TLogWireConnection::ReleaseDispatchId(const std::string& dispatch_id, std::string_view category) {
  return SendControlMessage(lwmtReleaseDispatchId, dispatch_id, std::string(), category) != 0;
}

void TLogWireConnection::ReleaseDispatchIds() {
  std::vector<TDispatchIdEntry> released;
  {
    std::lock_guard<TCriticalSection> guard(lock_);
    // Emptying the table by a swap lets the releases go out without the lock, so a slow answer
    // does not block threads that need the table.
    released.swap(table_);
  }
  for (const TDispatchIdEntry& entry : released)
    ReleaseDispatchId(entry.id, std::string_view());
}

bool TLogWireConnection::StartDispatcher() {
  const std::string path = LogWireGetDispatcherPath();
  if (path.empty())
    return false;
  return LogWireStartDispatcherProgram(path, kLogWireDispatcherStartTimeoutMs);
}

std::vector<std::string> TLogWireConnection::DispatchIds() const {
  std::lock_guard<TCriticalSection> guard(lock_);
  std::vector<std::string> ids;
  ids.reserve(table_.size());
  for (const TDispatchIdEntry& entry : table_)
    ids.push_back(entry.id);
  return ids;
}

int32_t TLogWireConnection::IndexOfDispatchId(std::string_view dispatch_id) const {
  if (dispatch_id.empty())
    return -1;
  std::lock_guard<TCriticalSection> guard(lock_);
  for (size_t index = 0; index < table_.size(); ++index) {
    if (table_[index].id == dispatch_id)
      return static_cast<int32_t>(index);
  }
  return -1;
}

std::optional<std::string> TLogWireConnection::RegisteredDestination(int32_t index) const {
  std::lock_guard<TCriticalSection> guard(lock_);
  // The index comes from an earlier locked step, and the table may have been emptied since. Such
  // an index reads as unregistered.
  if (index < 0 || static_cast<size_t>(index) >= table_.size())
    return std::nullopt;
  return table_[static_cast<size_t>(index)].registered_destination;
}

void TLogWireConnection::SetRegisteredDestination(int32_t index, std::string text) {
  std::lock_guard<TCriticalSection> guard(lock_);
  if (index >= 0 && static_cast<size_t>(index) < table_.size())
    table_[static_cast<size_t>(index)].registered_destination = std::move(text);
}

// Calls Send directly: going through SendMessage would try to register a destination for the
// control message itself. An exception counts as a refusal and gives 0.
int32_t TLogWireConnection::SendControlMessage(uint32_t type, const std::string& dispatch_id, std::string text,
                                               std::string_view category) {
  TLogWireMessage message;
  message.MsgType = type;
  message.DispatchId = dispatch_id;
  message.Text = std::move(text);
  message.AppName = LogWireFieldText(manager_.GetAppName(), LogWireRecord::kMaxAppName);
  message.ComputerName = LogWireFieldText(manager_.GetComputerName(), LogWireRecord::kMaxComputerName);
  message.Category = LogWireFieldText(category, LogWireRecord::kMaxCategory);
  message.ProcessId = manager_.GetProcessId();
  try {
    return Send(message);
  } catch (const std::exception&) {
    return 0;
  }
}

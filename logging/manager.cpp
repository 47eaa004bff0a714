/*
 * Gathers what the sending side needs once per process: identity, clock base, thread names and the
 * connection. The constructor installs the copy-data transport, so a connection exists from the
 * start, and each later change of transport ends in UseConnection. Time stamps come from the
 * counter base taken at construction, or from the system clock when there is no usable counter.
 */
#include "logging/manager.h"

#include <mutex>

#include "logging/copydata_connection.h"
#include "logging/message_record.h"
#include "logging/network_destination.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"

namespace {

// A static inside the function is built on first use, so a factory can be installed even during
// the start-up of another module's statics.
TLogWireTcpConnectionFactory& TcpConnectionFactory() {
  static TLogWireTcpConnectionFactory factory;
  return factory;
}

}  // namespace

void LogWireSetTcpConnectionFactory(TLogWireTcpConnectionFactory factory) {
  TcpConnectionFactory() = std::move(factory);
}

// The folder is cut before the dot is looked for, so a dot in a folder name does no harm.
// "C:\My.Tools\Log.View.exe" becomes "Log.View.exe" and then "Log.View", since only the last dot
// counts.
std::string LogWireApplicationName(std::string_view program_file_name) {
  const size_t name_start = program_file_name.find_last_of("\\/:");
  std::string_view name =
      name_start == std::string_view::npos ? program_file_name : program_file_name.substr(name_start + 1);
  const size_t extension = name.rfind('.');
  if (extension != std::string_view::npos)
    name = name.substr(0, extension);
  return std::string(LogWireFieldText(name, LogWireRecord::kMaxAppName));
}

TLogWireManager::TLogWireManager() : TLogWireManager(CreateLogWirePerformanceCounter()) {}

TLogWireManager::TLogWireManager(std::unique_ptr<TLogWirePerformanceCounter> counter) : counter_(std::move(counter)) {
  // The application name, computer name and process id are not filled in yet while this connection
  // is being constructed.
  UseCopyDataTransport();
  default_destination_ = std::make_unique<TLogWireDestination>(nullptr);
  default_destination_->Viewer().SetActive(true);
  app_name_ = LogWireApplicationName(ProgramFileName());
  computer_name_ = LogWireComputerName();
  process_id_ = LogWireCurrentProcessId();
  time_zone_bias_ = LogWireTimeZoneBias();
  if (counter_ != nullptr && counter_->QueryFrequency(counter_frequency_)) {
    high_resolution_ = true;
    start_ = LogWireDateTimeToTimeStamp(ClockNow());
    // Read directly after the clock, because start_ and counter_start_ must describe the same
    // moment; a gap between them would shift every later stamp.
    counter_start_ = counter_->QueryCounter();
  }
}

TLogWireManager::~TLogWireManager() {
  formatters_.reset();
  default_destination_.reset();
  // The connection releases its dispatch ids, with this manager's identity.
  connection_.reset();
}

TLogWireFormatterList& TLogWireManager::GetFormatters() {
  if (formatters_ == nullptr)
    formatters_ = std::make_unique<TLogWireFormatterList>(true);
  return *formatters_;
}

TLogWireTimeStamp TLogWireManager::GetTimeStamp() const {
  if (!high_resolution_)
    return LogWireDateTimeToTimeStamp(ClockNow());
  // With a frequency of 10000000, a counter that has moved on by 25000000 gives a stamp 2.5
  // seconds after start_.
  return LogWireAdvanceTimeStamp(start_, counter_->QueryCounter() - counter_start_, counter_frequency_);
}

std::string TLogWireManager::GetThreadName() {
  const std::string id = std::to_string(TThread::CurrentThreadId());
  // Threads share the list, so lookup and insertion happen under one lock; otherwise two threads
  // could change it at once.
  std::lock_guard<TCriticalSection> guard(thread_name_lock_);
  const int32_t index = thread_names_.IndexOfName(id);
  if (index >= 0)
    return thread_names_.ValueFromIndex(index);
  thread_names_.Add(id + "=" + id);
  return id;
}

void TLogWireManager::UseCopyDataTransport() { UseConnection(std::make_unique<TLogWireCopyDataConnection>(*this)); }

void TLogWireManager::UseTcpTransport(const std::string& host, int32_t port) {
  const TLogWireTcpConnectionFactory& factory = TcpConnectionFactory();
  if (!factory)
    throw EInvalidOperation("The TCP transport of the logging client is not available");
  UseConnection(factory(*this, host, port));
}

void TLogWireManager::UseLocalTcpTransport() {
  UseTcpTransport(std::string(kLogWireLocalHost), kLogWireDispatcherPort);
}

// The null check precedes the release, so a refused call leaves the current connection working. A
// reference obtained earlier from Connection() is no longer valid after a successful call.
void TLogWireManager::UseConnection(std::unique_ptr<TLogWireConnection> connection) {
  if (connection == nullptr)
    throw EInvalidArgument("A logging connection is required");
  // The old connection goes first, releasing its dispatch ids.
  connection_.reset();
  connection_ = std::move(connection);
}

/*
 * Delivers records to the dispatcher's window by way of the messenger object. CanSend comes first:
 * it searches for the window and stores it in window_, and Send and Close use only that stored
 * handle. An answer that times out puts the handle in unanswering_window_, after which Send and
 * Close skip it.
 */
#include "logging/copydata_connection.h"

#include "logging/message_record.h"
#include "platform/rtl/exceptions.h"

TLogWireCopyDataConnection::TLogWireCopyDataConnection(TLogWireManager& manager)
    : TLogWireCopyDataConnection(manager, CreateSystemWindowMessenger()) {}

TLogWireCopyDataConnection::TLogWireCopyDataConnection(TLogWireManager& manager,
                                                       std::unique_ptr<ILogWireWindowMessenger> messenger)
    : TLogWireConnection(manager), messenger_(std::move(messenger)) {
  // Checked once here because the other methods use the messenger without a test.
  if (messenger_ == nullptr)
    throw EInvalidArgument("The window-message transport needs a messenger");
}

// Has to happen here, while the messenger and this class's Send still exist.
TLogWireCopyDataConnection::~TLogWireCopyDataConnection() { ReleaseDispatchIds(); }

TLogWireWindow TLogWireCopyDataConnection::FindDispatcher() { return messenger_->FindDispatcher(); }

bool TLogWireCopyDataConnection::CanSend() {
  TLogWireWindow window = FindDispatcher();
  if (window != nullptr && window == unanswering_window_.load())
    return false;
  if (window == nullptr) {
    // Searched once more right after the start, without waiting further:
    // a dispatcher that shows its window late fails this attempt.
    StartDispatcher();
    window = FindDispatcher();
  } else if (window == window_.load()) {
    return true;
  }
  // A null result is stored too, so a failed search also clears the old handle and Send then
  // returns 0.
  window_.store(window);
  return window != nullptr;
}

int32_t TLogWireCopyDataConnection::Send(const TLogWireMessage& message) {
  // Tested again for each message, since the window can close between CanSend and this call.
  const TLogWireWindow window = ReachableWindow();
  if (window == nullptr)
    return 0;
  const std::vector<uint8_t> record = BuildRecord(message);
  return TakeAnswer(window, messenger_->SendCopyData(window, kLogWireCopyDataId, record, kAnswerTimeoutMs));
}

void TLogWireCopyDataConnection::Close() {
  const TLogWireWindow window = ReachableWindow();
  if (window != nullptr)
    TakeAnswer(window, messenger_->SendClose(window, kAnswerTimeoutMs));
}

TLogWireWindow TLogWireCopyDataConnection::ReachableWindow() const {
  const TLogWireWindow window = window_.load();
  if (window == nullptr || window == unanswering_window_.load() || !messenger_->IsWindow(window))
    return nullptr;
  return window;
}

int32_t TLogWireCopyDataConnection::TakeAnswer(TLogWireWindow window, const TLogWireWindowAnswer& answer) {
  switch (answer.outcome) {
    case TLogWireSendOutcome::kAnswered:
      return answer.value;
    case TLogWireSendOutcome::kTimedOut:
      // Only a time-out marks the window; after a plain failure it may be tried again.
      unanswering_window_.store(window);
      return 0;
    case TLogWireSendOutcome::kFailed:
      return 0;
  }
  return 0;
}

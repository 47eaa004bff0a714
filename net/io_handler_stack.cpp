/*
 * Moves bytes through the socket handle and establishes the outgoing connection. ConnectToPeer
 * lets the base class create and bind the socket, picks the proxy or the real host as the target,
 * turns its name into an address and connects. The connect either blocks the caller or runs in a
 * worker thread that ConnectWithTimeout polls. Worker and caller share the handle and the result
 * fields, which the caller reads after joining. With a proxy, the tunnel to the real host is
 * opened last, over the connected socket.
 */
#include "net/io_handler_stack.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "net/anti_freeze.h"
#include "net/exceptions.h"
#include "net/stack.h"
#include "net/ticks.h"
#include "net/transparent_proxy.h"

namespace {

constexpr int32_t kConnectPollStep = 125;
constexpr int32_t kAntiFreezeConnectTimeout = 120000;

// One connect attempt in a worker thread. The binding is not owned: the
// handler outlives the worker, because ConnectWithTimeout always joins it.
class TNsConnectThread {
 public:
  explicit TNsConnectThread(TNsSocketHandle& binding) : binding_(binding), thread_([this] { Execute(); }) {}
  // Destroying a joinable std::thread ends the program, so this join covers an exception leaving
  // the polling loop. After WaitFor it does nothing.
  ~TNsConnectThread() {
    if (thread_.joinable())
      thread_.join();
  }
  TNsConnectThread(const TNsConnectThread&) = delete;
  TNsConnectThread& operator=(const TNsConnectThread&) = delete;

  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  void WaitFor() {
    if (thread_.joinable())
      thread_.join();
  }
  // Valid once the thread was waited for.
  int32_t LastSocketError() const { return last_socket_error_; }
  const std::string& ExceptionMessage() const { return exception_message_; }

 private:
  void Execute() {
    // An exception escaping a thread function would end the program, so failures are kept as text
    // for the caller to raise again. Only the socket branch also stores an error code; 0 marks
    // other failures.
    try {
      binding_.Connect();
    } catch (const ENsSocketError& error) {
      // 10009 and 10038: the socket was closed under the connect after the
      // caller gave up on it; that is the expected end, not a failure.
      if (error.LastError() != kWsaEBadF && error.LastError() != kWsaENotSock) {
        exception_message_ = error.Message();
        last_socket_error_ = error.LastError();
      }
    } catch (const Exception& error) {
      exception_message_ = error.Message();
    } catch (const std::exception& error) {
      exception_message_ = error.what();
    }
    // Stored last, with release order matching the acquire in Finished, so whoever sees true also
    // sees the finished result.
    finished_.store(true, std::memory_order_release);
  }

  TNsSocketHandle& binding_;
  int32_t last_socket_error_ = 0;
  std::string exception_message_;
  std::atomic<bool> finished_{false};
  // Must stay the last member: the thread starts during construction and uses the fields above,
  // which have to be initialised by then.
  std::thread thread_;
};

}  // namespace

int32_t TNsIOHandlerStack::ReceiveFromSource(TNsBytes& bytes) { return Binding()->ReceiveInto(bytes); }

int32_t TNsIOHandlerStack::SendToTarget(const TNsBytes& bytes, int32_t offset, int32_t count) {
  return Binding()->Send(bytes, offset, count);
}

bool TNsIOHandlerStack::WaitReadable(int32_t timeout) {
  if (Binding() == nullptr)
    throw ENsConnClosedGracefully();
  return Binding()->WaitReadable(timeout);
}

bool TNsIOHandlerStack::IsConnected() {
  // Zero wait and both raise flags off make this a quiet probe; bytes it happens to receive stay
  // in the input buffer for later reads.
  FillInputBuffer(false, 0, false);
  return TNsIOHandlerSocket::IsConnected();
}

void TNsIOHandlerStack::VerifyConnection(bool raise_if_disconnected, bool ignore_buffer) {
  bool lost;
  if (ClosedGracefully()) {
    // The socket is still allocated the first time a graceful close is noticed, so it is released
    // and reported here.
    if (IsSourceAvailable()) {
      Close();
      ReportStatus(hsDisconnected);
    }
    lost = true;
  } else {
    lost = !IsSourceAvailable();
  }
  // Unread bytes hold back the exception unless the caller ignores the buffer, so that data
  // received before the loss can still be read.
  if (lost && (IsInputBufferEmpty() || ignore_buffer) && raise_if_disconnected)
    throw ENsConnClosedGracefully();
}

void TNsIOHandlerStack::ConnectToPeer() {
  TNsIOHandlerSocket::ConnectToPeer();

  TNsCustomTransparentProxy* proxy = ActiveProxy();
  const std::string target_host = proxy != nullptr ? proxy->Host() : Host();
  const TNsIPVersion target_version = proxy != nullptr ? proxy->IPVersion() : IPVersion();
  const int32_t target_port = proxy != nullptr ? proxy->Port() : Port();

  std::string address;
  if (target_version == Id_IPv6) {
    // A literal IPv6 address is used in canonical form; an empty result sends the text to name
    // resolution.
    address = CanonicalIPv6(target_host);
    if (address.empty()) {
      ReportStatus(hsResolving, {target_host});
      address = ResolveAddressText(target_host, Id_IPv6);
    }
  } else if (IsIPv4Text(target_host)) {
    address = target_host;
  } else {
    ReportStatus(hsResolving, {target_host});
    address = ResolveAddressText(target_host, target_version);
  }
  // Checked before the cast to 16 bits, which would silently turn 65537 into port 1.
  if (target_port < 0 || target_port > 0xFFFF)
    throw ENsException("Port out of range");
  Binding()->AssignPeer(address, static_cast<uint16_t>(target_port), target_version);
  ReportStatus(hsConnecting, {address});

  // A negative time-out still uses the worker but waits without limit. Zero means a plain blocking
  // connect, unless anti-freeze is in use, which needs the polling loop and gets a limit of 120000
  // ms.
  if (ConnectTimeout() != 0)
    ConnectWithTimeout(ConnectTimeout() < 0 ? kNsInfiniteWait : ConnectTimeout());
  else if (AntiFreezeInUse())
    ConnectWithTimeout(kAntiFreezeConnectTimeout);
  else
    Binding()->Connect();

  // The proxy gets the real host as text, not resolved here, together with its port and IP
  // version.
  if (proxy != nullptr)
    proxy->OpenThroughProxy(*this, Host(), static_cast<uint16_t>(Port()), IPVersion());
}

void TNsIOHandlerStack::ConnectWithTimeout(int32_t timeout) {
  TNsConnectThread worker(*Binding());
  const bool unlimited = timeout < 0;
  int32_t step = kConnectPollStep;
  if (AntiFreezeInUse())
    step = std::min(AntiFreezeIdleTimeOut(), kConnectPollStep);
  // Without a limit, remaining stays one above step, so the loop ends only when the worker does.
  // With 300 ms and a step of 125, two sleeps leave 50, which the sleep after the loop uses up.
  int32_t remaining = unlimited ? step + 1 : timeout;
  while (step < remaining) {
    if (worker.Finished()) {
      remaining = 0;
      break;
    }
    SleepMs(static_cast<uint32_t>(step));
    if (!unlimited)
      remaining -= step;
    AntiFreezeTurn(true);
  }
  if (remaining > 0 && !worker.Finished())
    SleepMs(static_cast<uint32_t>(remaining));
  if (!worker.Finished()) {
    // Closing the socket makes the blocked connect fail, so the worker ends.
    Close();
    worker.WaitFor();
    throw ENsConnectTimeout();
  }
  // Joining comes before the result is read, as the worker's plain fields require.
  worker.WaitFor();
  if (!worker.ExceptionMessage().empty()) {
    // A stored code raises the socket error again with that code; without one, only the message is
    // passed on.
    if (worker.LastSocketError() != 0)
      throw ENsSocketError(worker.LastSocketError(), worker.ExceptionMessage());
    throw ENsConnectException(worker.ExceptionMessage());
  }
}

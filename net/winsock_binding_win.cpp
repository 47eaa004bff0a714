/*
 * Keeps the process-wide Winsock library handles and turns function names or GUIDs into callable
 * addresses. LoadWinsock must succeed before the function objects in namespace ws are called; each
 * object then reaches LookUpWinsockFunction or LookUpExtensionFunction on its first call and keeps
 * the address. The ws objects are also used inside this code: WSAStartup and WSACleanup run
 * through them during load and unload, and extension lookups go through ws::WSAIoctl. The
 * getaddrinfo family follows a separate path, with its own state filled by LoadIPv6Functions and
 * emptied by ReleaseIPv6Functions. A missing name there leaves a null pointer, while the ws
 * lookups raise an error.
 */
#include "net/winsock_binding_win.h"

#include <mutex>

#include "net/stack.h"
#include "net/text_routines.h"
#include "platform/rtl/system_error.h"

namespace {

constexpr UINT kNoCriticalErrorBoxes = 0x8000;  // SEM_NOOPENFILEERRORBOX
// Reported when the library is loaded but does not export the requested name, so callers can tell
// this from the not-initialised error.
constexpr int32_t kWsaInvalidArgument = 10022;

// The handles are atomic because lookups and IsWinsockLoaded read them without taking g_load_lock;
// only loading and unloading hold the lock.
std::atomic<HMODULE> g_ws2_32{nullptr};
std::atomic<HMODULE> g_mswsock{nullptr};
std::atomic<int32_t> g_lookup_count{0};
// Not recursive. Code that holds it may bind functions from WS2_32.DLL, as LoadWinsock does with
// WSAStartup, but must not bind one from MSWSOCK.DLL, since that lookup takes the same lock and
// would deadlock.
std::mutex g_load_lock;

// Result of the last IPv6 probe. The wship6 and fwpuclnt handles are owned here and freed by
// ReleaseIPv6Functions. When the functions come from WS2_32.DLL, that library still belongs to
// LoadWinsock and UnloadWinsock, and wship6 stays null.
struct IPv6State {
  bool available = false;
  HMODULE library = nullptr;
  std::atomic<HMODULE> wship6{nullptr};
  std::atomic<HMODULE> fwpuclnt{nullptr};
  TIPv6Functions functions;
};

// Function-local static, so the state is built on first use and does not depend on the
// initialization order of other globals.
IPv6State& IPv6() {
  static IPv6State state;
  return state;
}

// Returns null on failure instead of letting Windows show a dialog for a missing file. The error
// mode belongs to the whole process, so the previous value is put back right after the load.
HMODULE LoadQuietly(const char* name) {
  const UINT previous = SetErrorMode(kNoCriticalErrorBoxes);
  HMODULE library = LoadLibraryA(name);
  SetErrorMode(previous);
  return library;
}

// An error of 0 gives an empty system text, which avoids a misleading "success" message inside an
// exception.
[[noreturn]] void RaiseLoadError(int32_t error, const char* library) {
  throw ENsWinsockStubError(error, FormatEnglish("Error on loading Winsock2 library (%s)", {library}),
                            error != 0 ? SystemErrorText(error) : std::string());
}

// Typed lookup for probing: a missing export comes back as a null T, with no exception and no
// change to the lookup count. T must be a pointer of the same size as FARPROC, or bit_cast does
// not compile.
template <class T>
T Find(HMODULE library, const char* name) {
  return std::bit_cast<T>(GetProcAddress(library, name));
}

// The IPv6 functions exist from NT 5 on; earlier systems fall back to the
// older database functions.
bool IsNTAboveVersion4() {
  OSVERSIONINFOA version{};
  // GetVersionExA requires the structure size to be filled in before the call.
  version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // If the version cannot be read, the system counts as new enough; the lookups by name that
  // follow still decide what is really there.
  if (!GetVersionExA(&version))
    return true;
#pragma GCC diagnostic pop
  // NT 4.0 gives 4 > 4, which is false; Windows 2000 is NT 5.0 and gives true. A system outside
  // the NT platform fails the first test whatever its major version.
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion > 4;
}

}  // namespace

// Loads are not counted: once the handle is set, further calls return at once without another
// WSAStartup. On failure the handle is left null, so a later call tries again.
void LoadWinsock() {
  std::lock_guard<std::mutex> guard(g_load_lock);
  if (g_ws2_32.load() != nullptr)
    return;
  HMODULE library = LoadQuietly("WS2_32.DLL");
  int32_t error;
  if (library != nullptr) {
    // The handle has to be published before WSAStartup is called, because that object's first call
    // looks its name up through g_ws2_32 and would otherwise raise the not-initialised error.
    g_ws2_32.store(library);
    WSADATA data{};
    // WSAStartup returns its error code directly; WSAGetLastError cannot be used for it, as
    // Winsock is not yet running.
    error = ws::WSAStartup(MAKEWORD(2, 2), &data);
    if (error == 0)
      return;
    g_ws2_32.store(nullptr);
    FreeLibrary(library);
  } else {
    error = LastSystemError();
  }
  RaiseLoadError(error, "WS2_32.DLL");
}

// Undoes any number of LoadWinsock calls at once and does nothing when no library is loaded.
// Sockets must no longer be in use by then.
void UnloadWinsock() {
  std::lock_guard<std::mutex> guard(g_load_lock);
  // The exchange takes the handle and clears it in one step, so it is freed once.
  if (HMODULE mswsock = g_mswsock.exchange(nullptr))
    FreeLibrary(mswsock);
  if (HMODULE ws2_32 = g_ws2_32.load()) {
    // Must run while g_ws2_32 is still set: if WSACleanup has not been bound yet, this call looks
    // it up through that handle. Only afterwards is the handle cleared and the library freed.
    ws::WSACleanup();
    g_ws2_32.store(nullptr);
    FreeLibrary(ws2_32);
  }
}

// Called on demand by LookUpWinsockFunction, so callers need not load this library first. It does
// not start Winsock itself; that remains the job of LoadWinsock.
void LoadMSWSockLibrary() {
  std::lock_guard<std::mutex> guard(g_load_lock);
  if (g_mswsock.load() != nullptr)
    return;
  HMODULE library = LoadQuietly("MSWSOCK.DLL");
  if (library == nullptr)
    RaiseLoadError(LastSystemError(), "MSWSOCK.DLL");
  g_mswsock.store(library);
}

bool IsWinsockLoaded() { return g_ws2_32.load() != nullptr; }
// The handle is borrowed: callers must not free it, and it is null while Winsock is not loaded.
HMODULE WinsockLibraryHandle() { return g_ws2_32.load(); }

void ThrowWinsockCallError(int32_t error, const char* name) {
  throw ENsWinsockStubError(error, FormatEnglish("Error on call to Winsock2 library function %s", {name}),
                            error != 0 ? SystemErrorText(error) : std::string());
}

// Does not load WS2_32.DLL by itself, unlike MSWSOCK.DLL: without an earlier LoadWinsock it raises
// the not-initialised error. A failure to load MSWSOCK.DLL surfaces as the load error from
// LoadMSWSockLibrary instead.
FARPROC LookUpWinsockFunction(const char* name, TWinsockLibrary library) {
  if (library == TWinsockLibrary::kMSWSock)
    LoadMSWSockLibrary();
  HMODULE module = library == TWinsockLibrary::kMSWSock ? g_mswsock.load() : g_ws2_32.load();
  if (module == nullptr)
    ThrowWinsockCallError(kWsaNotInitialised, name);
  // Counted before the search, so a name that turns out to be missing counts too, while a call
  // stopped by an unloaded library does not.
  ++g_lookup_count;
  FARPROC address = GetProcAddress(module, name);
  if (address == nullptr)
    ThrowWinsockCallError(kWsaInvalidArgument, name);
  return address;
}

int32_t WinsockLookupCount() { return g_lookup_count.load(); }

// The socket must be valid, because Winsock answers this request through the socket's provider. If
// Winsock is not loaded, the error comes from binding WSAIoctl and names that function, not the
// extension. Extension lookups are not added to the lookup count, though the first use of WSAIoctl
// is.
FARPROC LookUpExtensionFunction(SOCKET socket, const GUID& guid, const char* name) {
  // WSAIoctl takes its input buffer as a non-const pointer, so it gets a local copy of the GUID.
  GUID identifier = guid;
  FARPROC address = nullptr;
  DWORD returned = 0;
  // The null overlapped pointer and completion routine make the request synchronous, so the
  // address is filled in when the call returns 0.
  if (ws::WSAIoctl(socket, SIO_GET_EXTENSION_FUNCTION_POINTER, &identifier, sizeof(identifier), &address,
                   sizeof(address), &returned, nullptr, nullptr) != 0)
    ThrowWinsockCallError(ws::WSAGetLastError(), name);
  return address;
}

// Missing functions only leave the state unavailable, but LoadWinsock can still raise if
// WS2_32.DLL itself fails to load or start.
void LoadIPv6Functions() {
  IPv6State& state = IPv6();
  state.available = false;
  if (!IsNTAboveVersion4())
    return;
  LoadWinsock();
  HMODULE library = g_ws2_32.load();
  // The decltype only borrows the type from the system header and creates no link-time import. The
  // local variable hides the global name from here on.
  auto getaddrinfo = Find<decltype(&::getaddrinfo)>(library, "getaddrinfo");
  if (getaddrinfo == nullptr) {
    HMODULE wship6 = LoadQuietly("Wship6.dll");
    state.wship6.store(wship6);
    // From here on library names the one source of the whole family. Results of getaddrinfo must
    // be released by the freeaddrinfo of the same library, so the two sources are never mixed.
    library = wship6;
    if (library != nullptr)
      getaddrinfo = Find<decltype(&::getaddrinfo)>(library, "getaddrinfo");
  }
  TIPv6Functions& functions = state.functions;
  if (getaddrinfo != nullptr) {
    functions.getaddrinfo = getaddrinfo;
    functions.getnameinfo = Find<decltype(&::getnameinfo)>(library, "getnameinfo");
    if (functions.getnameinfo != nullptr)
      functions.freeaddrinfo = Find<decltype(&::freeaddrinfo)>(library, "freeaddrinfo");
  }
  // All three or none: if getaddrinfo is found but getnameinfo is not, the release clears the
  // pointer already stored and frees Wship6.dll if it was loaded.
  if (functions.getaddrinfo == nullptr || functions.getnameinfo == nullptr || functions.freeaddrinfo == nullptr) {
    ReleaseIPv6Functions();
    return;
  }
  // Promises only the three functions checked above. The pointers filled in below are optional, so
  // callers must test each for null.
  state.available = true;
  state.library = library;
  functions.inet_pton = GetProcAddress(library, "inet_pton");
  functions.inet_ntop = GetProcAddress(library, "inet_ntop");
  functions.GetAddrInfoExA = GetProcAddress(library, "GetAddrInfoExA");
  functions.SetAddrInfoExA = GetProcAddress(library, "SetAddrInfoExA");
  functions.FreeAddrInfoEx = GetProcAddress(library, "FreeAddrInfoEx");
  // Without this library the five socket security pointers stay null and name resolution still
  // counts as available.
  if (HMODULE fwpuclnt = LoadQuietly("Fwpuclnt.dll")) {
    state.fwpuclnt.store(fwpuclnt);
    functions.WSASetSocketPeerTargetName = GetProcAddress(fwpuclnt, "WSASetSocketPeerTargetName");
    functions.WSADeleteSocketPeerTargetName = GetProcAddress(fwpuclnt, "WSADeleteSocketPeerTargetName");
    functions.WSAImpersonateSocketPeer = GetProcAddress(fwpuclnt, "WSAImpersonateSocketPeer");
    functions.WSAQuerySocketSecurity = GetProcAddress(fwpuclnt, "WSAQuerySocketSecurity");
    functions.WSARevertImpersonation = GetProcAddress(fwpuclnt, "WSARevertImpersonation");
  }
}

// Also used by LoadIPv6Functions to drop a partial result. WS2_32.DLL is left loaded, and calling
// this twice is harmless because the handles are exchanged for null.
void ReleaseIPv6Functions() {
  // On these systems LoadIPv6Functions returns before loading anything, so there is nothing to
  // free.
  if (!IsNTAboveVersion4())
    return;
  IPv6State& state = IPv6();
  if (HMODULE wship6 = state.wship6.exchange(nullptr))
    FreeLibrary(wship6);
  if (HMODULE fwpuclnt = state.fwpuclnt.exchange(nullptr))
    FreeLibrary(fwpuclnt);
  state.available = false;
  state.library = nullptr;
  // Resets every pointer to null, so none is left pointing into a library just freed.
  state.functions = TIPv6Functions{};
}

bool IPv6FunctionsAvailable() { return IPv6().available; }
const TIPv6Functions& IPv6Functions() { return IPv6().functions; }

// Apply it once to a raw code: 6 becomes 8, and a second pass would turn that 8 into 11001. A code
// outside 1 to 11, such as 0 or 11001, comes back unchanged.
int32_t MapAddrInfoError(int32_t code) {
  switch (code) {
    case 1:
      return 0;
    case 2:
      return 11002;
    case 3:
      return 10022;
    case 4:
      return 11003;
    case 5:
      return 10047;
    case 6:
      return 8;
    case 7:
      return 11004;
    case 8:
      return 11001;
    case 9:
      return 10109;
    case 10:
      return 10044;
    case 11: {
      // This code means the real cause is in the system's last error, so it is read here and
      // raised rather than returned. Call the mapping before anything else can overwrite that
      // value.
      const int32_t error = LastSystemError();
      throw EOSError(static_cast<uint32_t>(error), SystemErrorText(error));
    }
    default:
      return code;
  }
}

namespace ws {

// These objects have constexpr constructors and constant arguments, so they are ready before any
// dynamic initialization, and defining them looks nothing up. The string must match the DLL's
// export name exactly; a misspelling shows only at the first call, as error 10022.
TWinsockFunction<decltype(::WSAStartup)> WSAStartup{"WSAStartup"};
TWinsockFunction<decltype(::WSACleanup)> WSACleanup{"WSACleanup"};
TWinsockFunction<decltype(::accept)> accept{"accept"};
TWinsockFunction<decltype(::bind)> bind{"bind"};
TWinsockFunction<decltype(::closesocket)> closesocket{"closesocket"};
TWinsockFunction<decltype(::connect)> connect{"connect"};
TWinsockFunction<decltype(::ioctlsocket)> ioctlsocket{"ioctlsocket"};
TWinsockFunction<decltype(::getpeername)> getpeername{"getpeername"};
TWinsockFunction<decltype(::getsockname)> getsockname{"getsockname"};
TWinsockFunction<decltype(::getsockopt)> getsockopt{"getsockopt"};
TWinsockFunction<decltype(::htonl)> htonl{"htonl"};
TWinsockFunction<decltype(::htons)> htons{"htons"};
TWinsockFunction<decltype(::inet_addr)> inet_addr{"inet_addr"};
TWinsockFunction<decltype(::inet_ntoa)> inet_ntoa{"inet_ntoa"};
TWinsockFunction<decltype(::listen)> listen{"listen"};
TWinsockFunction<decltype(::ntohl)> ntohl{"ntohl"};
TWinsockFunction<decltype(::ntohs)> ntohs{"ntohs"};
TWinsockFunction<decltype(::recv)> recv{"recv"};
TWinsockFunction<decltype(::recvfrom)> recvfrom{"recvfrom"};
TWinsockFunction<decltype(::select)> select{"select"};
TWinsockFunction<decltype(::send)> send{"send"};
TWinsockFunction<decltype(::sendto)> sendto{"sendto"};
TWinsockFunction<decltype(::setsockopt)> setsockopt{"setsockopt"};
TWinsockFunction<decltype(::shutdown)> shutdown{"shutdown"};
TWinsockFunction<decltype(::socket)> socket{"socket"};
// The object drops the leading underscores, but the lookup string must keep them because that is
// the exported name.
TWinsockFunction<decltype(::__WSAFDIsSet)> WSAFDIsSet{"__WSAFDIsSet"};

TWinsockFunction<decltype(::gethostbyaddr)> gethostbyaddr{"gethostbyaddr"};
TWinsockFunction<decltype(::gethostbyname)> gethostbyname{"gethostbyname"};
TWinsockFunction<decltype(::gethostname)> gethostname{"gethostname"};
TWinsockFunction<decltype(::getservbyport)> getservbyport{"getservbyport"};
TWinsockFunction<decltype(::getservbyname)> getservbyname{"getservbyname"};
TWinsockFunction<decltype(::getprotobynumber)> getprotobynumber{"getprotobynumber"};
TWinsockFunction<decltype(::getprotobyname)> getprotobyname{"getprotobyname"};

TWinsockFunction<decltype(::WSASetLastError)> WSASetLastError{"WSASetLastError"};
TWinsockFunction<decltype(::WSAGetLastError)> WSAGetLastError{"WSAGetLastError"};
// The signatures of these four are written out instead of being taken from the header with
// decltype. The address is cast to whatever is written here, so the compiler cannot catch a
// mismatch with the library.
TWinsockFunction<BOOL()> WSAIsBlocking{"WSAIsBlocking"};
TWinsockFunction<int()> WSAUnhookBlockingHook{"WSAUnhookBlockingHook"};
TWinsockFunction<FARPROC(FARPROC)> WSASetBlockingHook{"WSASetBlockingHook"};
TWinsockFunction<int()> WSACancelBlockingCall{"WSACancelBlockingCall"};

TWinsockFunction<decltype(::WSAAsyncGetServByName)> WSAAsyncGetServByName{"WSAAsyncGetServByName"};
TWinsockFunction<decltype(::WSAAsyncGetServByPort)> WSAAsyncGetServByPort{"WSAAsyncGetServByPort"};
TWinsockFunction<decltype(::WSAAsyncGetProtoByName)> WSAAsyncGetProtoByName{"WSAAsyncGetProtoByName"};
TWinsockFunction<decltype(::WSAAsyncGetProtoByNumber)> WSAAsyncGetProtoByNumber{"WSAAsyncGetProtoByNumber"};
TWinsockFunction<decltype(::WSAAsyncGetHostByName)> WSAAsyncGetHostByName{"WSAAsyncGetHostByName"};
TWinsockFunction<decltype(::WSAAsyncGetHostByAddr)> WSAAsyncGetHostByAddr{"WSAAsyncGetHostByAddr"};
TWinsockFunction<decltype(::WSACancelAsyncRequest)> WSACancelAsyncRequest{"WSACancelAsyncRequest"};
TWinsockFunction<decltype(::WSAAsyncSelect)> WSAAsyncSelect{"WSAAsyncSelect"};

TWinsockFunction<decltype(::WSAAccept)> WSAAccept{"WSAAccept"};
TWinsockFunction<decltype(::WSACloseEvent)> WSACloseEvent{"WSACloseEvent"};
TWinsockFunction<decltype(::WSAConnect)> WSAConnect{"WSAConnect"};
TWinsockFunction<decltype(::WSACreateEvent)> WSACreateEvent{"WSACreateEvent"};
TWinsockFunction<decltype(::WSADuplicateSocketA)> WSADuplicateSocketA{"WSADuplicateSocketA"};
TWinsockFunction<decltype(::WSADuplicateSocketW)> WSADuplicateSocketW{"WSADuplicateSocketW"};
TWinsockFunction<decltype(::WSAEnumNetworkEvents)> WSAEnumNetworkEvents{"WSAEnumNetworkEvents"};
TWinsockFunction<decltype(::WSAEnumProtocolsA)> WSAEnumProtocolsA{"WSAEnumProtocolsA"};
TWinsockFunction<decltype(::WSAEnumProtocolsW)> WSAEnumProtocolsW{"WSAEnumProtocolsW"};
TWinsockFunction<decltype(::WSAEventSelect)> WSAEventSelect{"WSAEventSelect"};
TWinsockFunction<decltype(::WSAGetOverlappedResult)> WSAGetOverlappedResult{"WSAGetOverlappedResult"};
TWinsockFunction<decltype(::WSAGetQOSByName)> WSAGetQOSByName{"WSAGetQOSByName"};
TWinsockFunction<decltype(::WSAHtonl)> WSAHtonl{"WSAHtonl"};
TWinsockFunction<decltype(::WSAHtons)> WSAHtons{"WSAHtons"};
TWinsockFunction<decltype(::WSAIoctl)> WSAIoctl{"WSAIoctl"};
TWinsockFunction<decltype(::WSAJoinLeaf)> WSAJoinLeaf{"WSAJoinLeaf"};
TWinsockFunction<decltype(::WSANtohl)> WSANtohl{"WSANtohl"};
TWinsockFunction<decltype(::WSANtohs)> WSANtohs{"WSANtohs"};
TWinsockFunction<decltype(::WSARecv)> WSARecv{"WSARecv"};
TWinsockFunction<decltype(::WSARecvDisconnect)> WSARecvDisconnect{"WSARecvDisconnect"};
TWinsockFunction<decltype(::WSARecvFrom)> WSARecvFrom{"WSARecvFrom"};
TWinsockFunction<decltype(::WSAResetEvent)> WSAResetEvent{"WSAResetEvent"};
TWinsockFunction<decltype(::WSASend)> WSASend{"WSASend"};
TWinsockFunction<decltype(::WSASendDisconnect)> WSASendDisconnect{"WSASendDisconnect"};
TWinsockFunction<decltype(::WSASendTo)> WSASendTo{"WSASendTo"};
TWinsockFunction<decltype(::WSASetEvent)> WSASetEvent{"WSASetEvent"};
TWinsockFunction<decltype(::WSASocketA)> WSASocketA{"WSASocketA"};
TWinsockFunction<decltype(::WSASocketW)> WSASocketW{"WSASocketW"};
TWinsockFunction<decltype(::WSAWaitForMultipleEvents)> WSAWaitForMultipleEvents{"WSAWaitForMultipleEvents"};
TWinsockFunction<decltype(::WSAAddressToStringA)> WSAAddressToStringA{"WSAAddressToStringA"};
TWinsockFunction<decltype(::WSAAddressToStringW)> WSAAddressToStringW{"WSAAddressToStringW"};
TWinsockFunction<decltype(::WSAStringToAddressA)> WSAStringToAddressA{"WSAStringToAddressA"};
TWinsockFunction<decltype(::WSAStringToAddressW)> WSAStringToAddressW{"WSAStringToAddressW"};

TWinsockFunction<decltype(::WSALookupServiceBeginA)> WSALookupServiceBeginA{"WSALookupServiceBeginA"};
TWinsockFunction<decltype(::WSALookupServiceBeginW)> WSALookupServiceBeginW{"WSALookupServiceBeginW"};
TWinsockFunction<decltype(::WSALookupServiceNextA)> WSALookupServiceNextA{"WSALookupServiceNextA"};
TWinsockFunction<decltype(::WSALookupServiceNextW)> WSALookupServiceNextW{"WSALookupServiceNextW"};
TWinsockFunction<decltype(::WSALookupServiceEnd)> WSALookupServiceEnd{"WSALookupServiceEnd"};
TWinsockFunction<decltype(::WSANSPIoctl)> WSANSPIoctl{"WSANSPIoctl"};
TWinsockFunction<decltype(::WSAInstallServiceClassA)> WSAInstallServiceClassA{"WSAInstallServiceClassA"};
TWinsockFunction<decltype(::WSAInstallServiceClassW)> WSAInstallServiceClassW{"WSAInstallServiceClassW"};
TWinsockFunction<decltype(::WSARemoveServiceClass)> WSARemoveServiceClass{"WSARemoveServiceClass"};
TWinsockFunction<decltype(::WSAGetServiceClassInfoA)> WSAGetServiceClassInfoA{"WSAGetServiceClassInfoA"};
TWinsockFunction<decltype(::WSAGetServiceClassInfoW)> WSAGetServiceClassInfoW{"WSAGetServiceClassInfoW"};
TWinsockFunction<decltype(::WSAEnumNameSpaceProvidersA)> WSAEnumNameSpaceProvidersA{"WSAEnumNameSpaceProvidersA"};
TWinsockFunction<decltype(::WSAEnumNameSpaceProvidersW)> WSAEnumNameSpaceProvidersW{"WSAEnumNameSpaceProvidersW"};
TWinsockFunction<decltype(::WSAGetServiceClassNameByClassIdA)> WSAGetServiceClassNameByClassIdA{
    "WSAGetServiceClassNameByClassIdA"};
TWinsockFunction<decltype(::WSAGetServiceClassNameByClassIdW)> WSAGetServiceClassNameByClassIdW{
    "WSAGetServiceClassNameByClassIdW"};
TWinsockFunction<decltype(::WSASetServiceA)> WSASetServiceA{"WSASetServiceA"};
TWinsockFunction<decltype(::WSASetServiceW)> WSASetServiceW{"WSASetServiceW"};
TWinsockFunction<decltype(::WSAProviderConfigChange)> WSAProviderConfigChange{"WSAProviderConfigChange"};

// The library argument sends this lookup to MSWSOCK.DLL; the other objects of this kind use the
// default, WS2_32.DLL.
TWinsockFunction<decltype(::WSARecvEx)> WSARecvEx{"WSARecvEx", TWinsockLibrary::kMSWSock};

// From here on the functions are found by GUID through a socket; the name only serves error
// messages. A wrong GUID would therefore fetch a different function or fail, whatever the name
// says.
TWinsockExtensionFunction<BOOL(SOCKET, HANDLE, DWORD, DWORD, LPOVERLAPPED, LPTRANSMIT_FILE_BUFFERS, DWORD)>
    TransmitFile{"TransmitFile", kGuidTransmitFile};
// Has no socket argument to look itself up with, so it depends on AcceptEx having been called
// through its object first.
TWinsockCompanionFunction<void(PVOID, DWORD, DWORD, DWORD, sockaddr**, LPINT, sockaddr**, LPINT)> GetAcceptExSockaddrs{
    "GetAcceptExSockaddrs", kGuidGetAcceptExSockaddrs};
// On the first call the listening socket fetches AcceptEx, then the lambda uses the same socket to
// fetch GetAcceptExSockaddrs, and only then does the accept start. The companion is thus bound
// before there is an accept buffer to parse. The lambda captures nothing, which lets it convert to
// the plain function pointer the constructor takes.
TWinsockExtensionFunction<BOOL(SOCKET, SOCKET, PVOID, DWORD, DWORD, DWORD, LPDWORD, LPOVERLAPPED)> AcceptEx{
    "AcceptEx", kGuidAcceptEx, [](SOCKET listener) { GetAcceptExSockaddrs.Fetch(listener); }};
TWinsockExtensionFunction<BOOL(SOCKET, const sockaddr*, int, PVOID, DWORD, LPDWORD, LPOVERLAPPED)> ConnectEx{
    "ConnectEx", kGuidConnectEx};
TWinsockExtensionFunction<BOOL(SOCKET, LPOVERLAPPED, DWORD, DWORD)> DisconnectEx{"DisconnectEx", kGuidDisconnectEx};
TWinsockExtensionFunction<INT(SOCKET, LPWSAMSG, LPDWORD, LPWSAOVERLAPPED, LPWSAOVERLAPPED_COMPLETION_ROUTINE)>
    WSARecvMsg{"WSARecvMsg", kGuidWSARecvMsg};
TWinsockExtensionFunction<BOOL(SOCKET, LPTRANSMIT_PACKETS_ELEMENT, DWORD, DWORD, LPOVERLAPPED, DWORD)> TransmitPackets{
    "TransmitPackets", kGuidTransmitPackets};
TWinsockExtensionFunction<INT(SOCKET, LPWSAMSG, DWORD, LPDWORD, LPWSAOVERLAPPED, LPWSAOVERLAPPED_COMPLETION_ROUTINE)>
    WSASendMsg{"WSASendMsg", kGuidWSASendMsg};
// The first argument is an array, not a socket: with three entries, the first one's socket serves
// the lookup and the whole array is still passed to the call. A null array yields INVALID_SOCKET,
// so a first call with it fails in the lookup.
TWinsockExtensionFunction<INT(WSAPOLLFD*, ULONG, INT)> WSAPoll{"WSAPoll", kGuidWSAPoll};

}  // namespace ws

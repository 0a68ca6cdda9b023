/*
 * Tries the host as a numeric address on the calling thread first, and only if that yields nothing
 * hands it to a detached thread as a name. Caller and thread share one block of state, and the
 * caller stops waiting when the limit passes.
 */
#include "serial/network/AddressLookup.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#endif

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "serial/network/SocketPlatform.h"

namespace tolvane::network {
namespace {

// The system's lookup as it is, with `flags` added to the usual hints.
AddressLookup LookUpNow(const std::string& host, int port, int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = AI_NUMERICSERV | flags;
  addrinfo* found = nullptr;
  const int status = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  AddressLookup lookup;
  if (status != 0) {
    lookup.notFound = status == EAI_NONAME;
#ifdef EAI_NODATA
    lookup.notFound = lookup.notFound || status == EAI_NODATA;
#endif
    lookup.detail = ::gai_strerror(status);
    return lookup;
  }
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    // The address is copied out as bytes because the list is freed below.
    lookup.addresses.push_back(
        {entry->ai_family, std::string(reinterpret_cast<const char*>(entry->ai_addr),
                                       static_cast<size_t>(entry->ai_addrlen))});
  }
  ::freeaddrinfo(found);
  return lookup;
}

// Shared by the waiting caller and the lookup thread, which may outlive the wait.
struct PendingLookup {
  std::mutex mutex;
  std::condition_variable done;
  // Guarded by the mutex, as is `result`; set only after the result is in place.
  bool finished = false;
  AddressLookup result;
};

AddressLookup LookUpNameWithin(const std::string& host, int port, int timeoutMs) {
  auto pending = std::make_shared<PendingLookup>();
  // Everything is captured by value: the caller's host string may be gone before the lookup ends,
  // and the shared pointer keeps the state alive for whichever side finishes last.
  std::thread([pending, host, port] {
    // Runs without the mutex, since the waiting caller must take it again to return on time-out.
    AddressLookup result = LookUpNow(host, port, 0);
    const std::lock_guard<std::mutex> hold(pending->mutex);
    pending->result = std::move(result);
    pending->finished = true;
    pending->done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> hold(pending->mutex);
  // The predicate covers an answer that came before the wait began, as well as spurious wake-ups.
  if (!pending->done.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                              [&] { return pending->finished; })) {
    AddressLookup late;
    late.timedOut = true;
    return late;
  }
  return std::move(pending->result);
}

}  // namespace

AddressLookup LookUpAddresses(const std::string& host, int port, int timeoutMs) {
  platform::StartNetworking();
  // AI_NUMERICHOST rules out any name query, so this does not wait on a server. Its failure
  // details are dropped, as a name fails here too.
  AddressLookup numeric = LookUpNow(host, port, AI_NUMERICHOST);
  if (!numeric.addresses.empty()) return numeric;
  return LookUpNameWithin(host, port, timeoutMs);
}

}  // namespace tolvane::network

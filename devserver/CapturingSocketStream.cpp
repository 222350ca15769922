/*
 * Implements an httplib::Stream over a raw socket that reads through its own chunk buffer and
 * copies each byte it hands to the library into a capture string until takeCaptured() ends
 * capturing. Both reads and writes poll the socket in short slices up to their timeout. Between
 * slices, the read wait also checks the shared listening-socket value and gives up once it holds
 * INVALID_SOCKET. Peer and local addresses go through one helper that formats IPv4 and IPv6 alike.
 */
#include "devserver/CapturingSocketStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace devserver {
namespace {

// Each recv asks for up to this many bytes; read() then hands them out over as many calls as the
// library needs.
constexpr size_t kReadChunk = 4096;
// A request head is a few hundred bytes; this only bounds a misbehaving client.
constexpr size_t kMaxCaptured = 256 * 1024;
// Longest single poll, so a closed listening socket is noticed within about this time even under a
// long read timeout.
constexpr auto kPollSlice = std::chrono::milliseconds(50);

// For a family other than IPv4 or IPv6, ip becomes empty (text stays zeroed) and port is left as
// it was.
void addressOf(const sockaddr_storage &address, std::string &ip, int &port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto *v4 = reinterpret_cast<const sockaddr_in *>(&address);
    inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    port = ntohs(v4->sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(&address);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    port = ntohs(v6->sin6_port);
  }
  ip = text;
}

}  // namespace

CapturingSocketStream::CapturingSocketStream(socket_t sock, const std::atomic<socket_t> &listeningSocket,
                                             std::chrono::milliseconds readTimeout,
                                             std::chrono::milliseconds writeTimeout)
    : sock_(sock),
      listeningSocket_(listeningSocket),
      readTimeout_(readTimeout),
      writeTimeout_(writeTimeout) {}

// Polls in slices of at most kPollSlice until the deadline. It returns true as soon as the event
// is ready. It returns false at the deadline, on a poll error other than EINTR, or, when asked,
// once the listening socket is closed. A 5 s timeout with nothing arriving takes about 100 polls
// of 50 ms.
bool CapturingSocketStream::waitFor(short events, std::chrono::milliseconds timeout,
                                    bool giveUpWhenStopped) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (giveUpWhenStopped && listeningSocket_.load() == INVALID_SOCKET) return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{sock_, events, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(std::min(left, kPollSlice).count()));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

// Bytes already buffered count as readable without touching the socket, so the library can drain a
// chunk after the client has stopped sending.
bool CapturingSocketStream::is_readable() const {
  return bufferPos_ < buffer_.size() || waitFor(POLLIN, readTimeout_, true);
}

bool CapturingSocketStream::is_writable() const { return waitFor(POLLOUT, writeTimeout_, false); }

ssize_t CapturingSocketStream::read(char *ptr, size_t size) {
  // A new recv happens only once the buffer is used up; 0 (peer closed) or -1 is passed on after
  // the buffer is reset.
  if (bufferPos_ >= buffer_.size()) {
    if (!is_readable()) return -1;
    buffer_.resize(kReadChunk);
    const ssize_t received = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
    if (received <= 0) {
      buffer_.clear();
      bufferPos_ = 0;
      return received;
    }
    buffer_.resize(static_cast<size_t>(received));
    bufferPos_ = 0;
  }
  const size_t count = std::min(size, buffer_.size() - bufferPos_);
  std::copy_n(buffer_.data() + bufferPos_, count, ptr);
  // Only bytes actually returned to the library are captured, so the capture matches what it
  // parsed, not what was buffered ahead of it.
  if (capturing_ && captured_.size() < kMaxCaptured) captured_.append(ptr, count);
  bufferPos_ += count;
  return static_cast<ssize_t>(count);
}

ssize_t CapturingSocketStream::write(const char *ptr, size_t size) {
  if (!is_writable()) return -1;
  // MSG_NOSIGNAL: a client that went away must not end the whole process.
  return ::send(sock_, ptr, size, MSG_NOSIGNAL);
}

void CapturingSocketStream::get_remote_ip_and_port(std::string &ip, int &port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(sock_, reinterpret_cast<sockaddr *>(&address), &length) == 0)
    addressOf(address, ip, port);
}

void CapturingSocketStream::get_local_ip_and_port(std::string &ip, int &port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(sock_, reinterpret_cast<sockaddr *>(&address), &length) == 0)
    addressOf(address, ip, port);
}

socket_t CapturingSocketStream::socket() const { return sock_; }

// Capturing stops first, so reads after this call, such as the body, are no longer copied.
std::string CapturingSocketStream::takeCaptured() {
  capturing_ = false;
  return std::move(captured_);
}

}  // namespace devserver

#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>

namespace devserver {

// A socket stream for cpp-httplib that keeps a copy of the bytes it hands out
// until takeCaptured() is called. The server uses it to see the request head
// exactly as it came: the library drops headers sent with an empty value and
// percent-decodes the others.
// Reads give up early once the listening socket has been closed, so that
// stopping the server never waits for an idle client.
class CapturingSocketStream : public httplib::Stream {
 public:
  CapturingSocketStream(socket_t sock, const std::atomic<socket_t> &listeningSocket,
                        std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char *ptr, size_t size) override;
  ssize_t write(const char *ptr, size_t size) override;
  void get_remote_ip_and_port(std::string &ip, int &port) const override;
  void get_local_ip_and_port(std::string &ip, int &port) const override;
  socket_t socket() const override;

  // The bytes read so far; capturing ends here.
  std::string takeCaptured();

 private:
  bool waitFor(short events, std::chrono::milliseconds timeout, bool giveUpWhenStopped) const;

  socket_t sock_;
  const std::atomic<socket_t> &listeningSocket_;
  std::chrono::milliseconds readTimeout_;
  std::chrono::milliseconds writeTimeout_;
  std::string buffer_;
  size_t bufferPos_ = 0;
  std::string captured_;
  bool capturing_ = true;
};

}  // namespace devserver

#include "devserver/HeadCapturingServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "devserver/CapturingSocketStream.h"

namespace devserver {
namespace {

// Each connection is served start to end on one pool thread, handler included.
thread_local RawRequestHead threadHead;

std::chrono::milliseconds toMilliseconds(time_t sec, time_t usec) {
  return std::chrono::milliseconds(sec * 1000 + usec / 1000);
}

}  // namespace

const RawRequestHead &HeadCapturingServer::currentHead() { return threadHead; }

bool HeadCapturingServer::process_and_close_socket(socket_t sock) {
  bool served = false;
  {
    CapturingSocketStream stream(sock, svr_sock_, toMilliseconds(read_timeout_sec_, read_timeout_usec_),
                                 toMilliseconds(write_timeout_sec_, write_timeout_usec_));
    bool connectionClosed = false;
    threadHead = RawRequestHead();
    // Called once the head is parsed, before routing reads the body.
    served = process_request(stream, /*close_connection=*/true, connectionClosed,
                             [&stream](httplib::Request &request) {
                               threadHead = RawRequestHead::parse(stream.takeCaptured());
                               // Replies go out as they are, never with an HTTP content coding: the
                               // protocol compresses its own payload, and clients see the real length.
                               request.headers.erase("Accept-Encoding");
                             });
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return served;
}

}  // namespace devserver

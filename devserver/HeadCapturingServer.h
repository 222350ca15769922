#pragma once

#include <httplib.h>

#include "devserver/RawRequestHead.h"

namespace devserver {

// A cpp-httplib server that answers one request per connection and lets its
// handlers see the request head as it came over the wire (currentHead()).
// One request per connection also keeps stop() prompt: no worker waits on an
// idle keep-alive connection.
class HeadCapturingServer : public httplib::Server {
 public:
  // The head of the request that the calling handler thread is answering.
  static const RawRequestHead &currentHead();

 private:
  bool process_and_close_socket(socket_t sock) override;
};

}  // namespace devserver

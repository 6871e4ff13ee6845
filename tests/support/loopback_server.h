// A server on the loopback interface that accepts and drops every connection
// and counts them: a document or schema that makes libxml2 reach for the
// network is seen here, and libxml2 is not left waiting for an answer.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "support/sockets.h"

namespace vardex_test {

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool listening() const { return port_ != 0; }
  std::string url(const std::string& file) const;
  // Connections so far, including any still waiting to be accepted. The
  // server stops accepting: call it once the work is done.
  int connections();

 private:
  void accept_waiting(int timeoutMs);

  int port_ = 0;  // set by the socket's initialiser, so declared first
  sockets::Socket socket_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::thread acceptor_;
};

}  // namespace vardex_test

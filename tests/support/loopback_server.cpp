/*
 * A background thread accepts and counts connections in waits of 50 ms until stopping_ is set;
 * connections() and the destructor both join it first, so that one thread at a time uses the
 * socket.
 */
#include "support/loopback_server.h"

namespace vardex_test {

LoopbackServer::LoopbackServer() : socket_(sockets::listen_on_loopback(&port_)) {
  if (listening())
    acceptor_ = std::thread([this] {
      while (!stopping_) accept_waiting(50);
    });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  if (listening()) sockets::close_socket(socket_);
}

std::string LoopbackServer::url(const std::string& file) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + file;
}

int LoopbackServer::connections() {
  stopping_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  // With the thread joined, a zero timeout drains what is still queued and returns once nothing
  // waits.
  if (listening()) accept_waiting(0);
  return accepted_;
}

void LoopbackServer::accept_waiting(int timeoutMs) {
  while (sockets::wait_readable(socket_, timeoutMs) && sockets::accept_and_close(socket_))
    ++accepted_;
}

}  // namespace vardex_test

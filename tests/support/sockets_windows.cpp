/*
 * The Winsock side of the loopback server: listen_on_loopback starts Winsock and must come first,
 * since the other calls work only while it is started. The system chooses the port, and a port of
 * 0 means there is no listener.
 */
#include <winsock2.h>

#include "support/sockets.h"

namespace vardex_test::sockets {
namespace {

// Winsock serves a process between WSAStartup and WSACleanup.
struct Winsock {
  Winsock() {
    WSADATA data;
    started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~Winsock() {
    if (started) WSACleanup();
  }
  bool started = false;
};

}  // namespace

Socket listen_on_loopback(int* port) {
  // Being static, it starts Winsock once, on the first call, and cleans up when the process exits,
  // after sockets made in between are done with.
  static const Winsock winsock;
  *port = 0;
  if (!winsock.started) return static_cast<Socket>(INVALID_SOCKET);
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return static_cast<Socket>(listener);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      listen(listener, 16) == 0 &&
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    *port = ntohs(address.sin_port);
  else
    closesocket(listener);
  // May be a socket closed just above; the port, not this value, tells whether it can be used.
  return static_cast<Socket>(listener);
}

bool wait_readable(Socket socket, int timeoutMs) {
  fd_set waiting;
  FD_ZERO(&waiting);
  FD_SET(static_cast<SOCKET>(socket), &waiting);
  // Splits milliseconds into seconds and microseconds: 50 gives 0 and 50000, 1500 gives 1 and
  // 500000.
  timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  return select(0, &waiting, nullptr, nullptr, &timeout) > 0;
}

bool accept_and_close(Socket socket) {
  const SOCKET connection = accept(static_cast<SOCKET>(socket), nullptr, nullptr);
  if (connection == INVALID_SOCKET) return false;
  closesocket(connection);
  return true;
}

void close_socket(Socket socket) { closesocket(static_cast<SOCKET>(socket)); }

}  // namespace vardex_test::sockets

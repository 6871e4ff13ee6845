/*
 * Binds to port 0 so that the system picks a free port, then reads the choice back with
 * getsockname; a port left at 0 tells the caller that nothing listens.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/sockets.h"

namespace vardex_test::sockets {

Socket listen_on_loopback(int* port) {
  *port = 0;
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) return listener;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      listen(listener, 16) == 0 &&
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    *port = ntohs(address.sin_port);
  else
    close(listener);
  // After a failed bind or listen this descriptor is already closed, so the caller must look at
  // the port before using or closing it.
  return listener;
}

bool wait_readable(Socket socket, int timeoutMs) {
  pollfd waiting{static_cast<int>(socket), POLLIN, 0};
  // A timeout gives 0 and an error -1; both count as nothing waiting.
  return poll(&waiting, 1, timeoutMs) > 0;
}

bool accept_and_close(Socket socket) {
  const int connection = accept(static_cast<int>(socket), nullptr, nullptr);
  if (connection < 0) return false;
  close(connection);
  return true;
}

void close_socket(Socket socket) { close(static_cast<int>(socket)); }

}  // namespace vardex_test::sockets

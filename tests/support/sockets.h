// The few socket calls the loopback server makes, one file per system:
// sockets_posix.cpp (BSD sockets) and sockets_windows.cpp (Winsock).
#pragma once

#include <cstdint>

namespace vardex_test::sockets {

using Socket = intptr_t;

// A TCP socket listening on 127.0.0.1 at a port the system chose; `port`
// stays 0 when there is none.
Socket listen_on_loopback(int* port);
// Whether a connection waits to be accepted within `timeoutMs`.
bool wait_readable(Socket socket, int timeoutMs);
// Accepts one waiting connection and closes it at once; false when none came.
bool accept_and_close(Socket socket);
void close_socket(Socket socket);

}  // namespace vardex_test::sockets

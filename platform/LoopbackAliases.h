#pragma once
// Whether this system sends datagrams from loopback addresses other than 127.0.0.1.

namespace platform {

// True when a datagram socket bound to 127.0.0.2 really is bound to that address, so that it
// sends from it and leaves the same port free on 127.0.0.3. Linux and Windows do so; Wine binds
// such a socket to every address instead, and its datagrams come from 127.0.0.1. Found out once
// per process with one datagram on loopback; the system's sockets must have been started.
bool LoopbackAliasesWork();

}  // namespace platform

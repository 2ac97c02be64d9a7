// A loopback port whose connections the kernel completes but nobody ever reads or answers: a
// service that hangs after accepting.
#pragma once

#include "FreePort.h"

#include <unistd.h>

namespace testsupport {

class SilentPort {
public:
    SilentPort() { fd_ = listenOnLoopback(64, port_); }
    ~SilentPort() { ::close(fd_); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int port() const { return port_; }

private:
    int fd_;
    int port_;
};

} // namespace testsupport

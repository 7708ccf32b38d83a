#pragma once
// One echo to an IPv4 address, measured in milliseconds. It is sent only when
// a caller asks (nothing here runs on its own), on a thread of its own, and
// tries in turn:
//   1. an ICMP echo on a datagram ICMP socket (allowed to ordinary users
//      where net.ipv4.ping_group_range includes them);
//   2. an ICMP echo on a raw socket (root or CAP_NET_RAW);
//   3. a TCP connect to the fallback port: an accepted or refused
//      connection both prove the host answered.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace services {

bool IsIpv4Address(const std::string& text);

enum class PingMethod { None, IcmpDatagram, IcmpRaw, TcpConnect };
const char* PingMethodName(PingMethod m);

// The state of one echo, shared by the thread that sends it and the main
// thread that polls it.
struct PingEcho {
  std::string address;
  std::atomic<bool> isDone{false};
  std::atomic<int> time{-1};  // milliseconds once answered; -1: no answer
  std::atomic<PingMethod> method{PingMethod::None};
};

// Starts one echo on a detached thread that gives up after timeoutSeconds.
// The methods are tried in the order above from `first` on (tests start at
// the TCP connect to see it work on a machine that allows ICMP).
std::shared_ptr<PingEcho> StartPing(const std::string& address, double timeoutSeconds, int fallbackPort,
                                    PingMethod first = PingMethod::IcmpDatagram);

}  // namespace services

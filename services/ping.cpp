/*
 * Measures how long an IPv4 host takes to answer, without blocking the caller. StartPing checks
 * the address, then hands a shared PingEcho to a detached thread that tries the ICMP sockets and
 * falls back to a TCP connect. All attempts share one deadline fixed at the start. The caller
 * polls isDone and then reads time and method, so isDone is written last.
 */
#include "services/ping.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace services {

bool IsIpv4Address(const std::string& text) {
  in_addr a{};
  return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

const char* PingMethodName(PingMethod m) {
  switch (m) {
    case PingMethod::IcmpDatagram: return "icmp-datagram";
    case PingMethod::IcmpRaw: return "icmp-raw";
    case PingMethod::TcpConnect: return "tcp-connect";
    default: return "none";
  }
}

namespace {

using Clock = std::chrono::steady_clock;

// Internet checksum: adds big-endian 16-bit words, folds the carries back in and inverts the sum.
// For an echo header with id 0x1234 and sequence 1, 0x0800 + 0x1234 + 0x0001 = 0x1a35, which
// inverts to 0xe5ca. An odd last byte counts as the high half of a word.
uint16_t Checksum(const void* data, size_t len) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < len; i += 2) sum += (p[i] << 8) | p[i + 1];
  if (len & 1) sum += p[len - 1] << 8;
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return htons(static_cast<uint16_t>(~sum));
}

// Clamped at 0 because poll takes a negative timeout as waiting forever.
int MillisLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Sends one echo request on an ICMP socket and waits for its reply.
// Returns false when the socket cannot be opened (the next method is tried).
bool IcmpEcho(int type, const sockaddr_in& to, Clock::time_point deadline, PingEcho& echo) {
  int fd = socket(AF_INET, type, IPPROTO_ICMP);
  if (fd < 0) return false;
  icmphdr req{};
  req.type = ICMP_ECHO;
  req.un.echo.id = htons(static_cast<uint16_t>(getpid()));  // the kernel sets it on a datagram socket
  req.un.echo.sequence = htons(1);
  // Summed while the checksum field is still zero, as the algorithm requires.
  req.checksum = Checksum(&req, sizeof req);
  auto sent = Clock::now();
  if (sendto(fd, &req, sizeof req, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
    close(fd);
    return errno != EPERM && errno != EACCES;  // sent nothing: no answer either way
  }
  echo.method = type == SOCK_DGRAM ? PingMethod::IcmpDatagram : PingMethod::IcmpRaw;
  uint8_t buf[1500];
  // Unrelated packets go round again with only the time that remains, so they cannot extend the
  // deadline. Leaving by timeout keeps time at -1 but still returns true, so no other method is
  // tried.
  while (true) {
    pollfd pfd{fd, POLLIN, 0};
    int wait = MillisLeft(deadline);
    if (wait <= 0 || poll(&pfd, 1, wait) <= 0) break;
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    ssize_t n = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n <= 0 || from.sin_addr.s_addr != to.sin_addr.s_addr) continue;
    // A raw socket hands over the IP header too; a datagram socket only the ICMP message.
    size_t at = type == SOCK_RAW ? static_cast<size_t>((buf[0] & 0x0f) * 4) : 0;
    if (static_cast<size_t>(n) < at + sizeof(icmphdr)) continue;
    icmphdr reply;
    std::memcpy(&reply, buf + at, sizeof reply);
    if (reply.type != ICMP_ECHOREPLY) continue;
    // A raw socket also receives replies meant for other processes, so the id must match. It is
    // not compared on a datagram socket, where the kernel replaced the id that was sent.
    if (type == SOCK_RAW && reply.un.echo.id != req.un.echo.id) continue;
    echo.time = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count());
    break;
  }
  close(fd);
  return true;
}

// The socket is non-blocking so that poll, not the system's own connect timeout, limits the wait.
void TcpEcho(sockaddr_in to, int port, Clock::time_point deadline, PingEcho& echo) {
  echo.method = PingMethod::TcpConnect;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  to.sin_port = htons(static_cast<uint16_t>(port));
  auto sent = Clock::now();
  int rc = connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  bool answered = rc == 0 || errno == ECONNREFUSED;
  if (rc != 0 && errno == EINPROGRESS) {
    pollfd pfd{fd, POLLOUT, 0};
    if (poll(&pfd, 1, MillisLeft(deadline)) > 0) {
      // Writable only means the connect has ended; SO_ERROR tells how. A refusal counts as an
      // answer, while an error such as an unreachable host leaves time at -1.
      int err = 0;
      socklen_t len = sizeof err;
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      answered = err == 0 || err == ECONNREFUSED;
    }
  }
  if (answered) {
    echo.time = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count());
  }
  close(fd);
}

}  // namespace

std::shared_ptr<PingEcho> StartPing(const std::string& address, double timeoutSeconds, int fallbackPort,
                                    PingMethod first) {
  auto echo = std::make_shared<PingEcho>();
  echo->address = address;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) {
    // No thread is started for a malformed address: the echo comes back already done, with time -1
    // and method None.
    echo->isDone = true;
    return echo;
  }
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
  // The thread holds its own reference to the echo, so the caller may drop its pointer early. The
  // comparisons rely on the order of the PingMethod values: starting at TcpConnect skips both ICMP
  // attempts.
  std::thread([echo, to, deadline, fallbackPort, first] {
    bool sent = (first <= PingMethod::IcmpDatagram && IcmpEcho(SOCK_DGRAM, to, deadline, *echo)) ||
                (first <= PingMethod::IcmpRaw && IcmpEcho(SOCK_RAW, to, deadline, *echo));
    if (!sent) TcpEcho(to, fallbackPort, deadline, *echo);
    echo->isDone = true;
  }).detach();
  return echo;
}

}  // namespace services

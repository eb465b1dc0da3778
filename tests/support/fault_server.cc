/*
 * Composes canned HTTP answers as strings and serves them over plain loopback sockets, without
 * checking that a head and its body agree. One thread accepts connections and gives each socket a
 * thread of its own, which reads one request, looks its path up in the reply map, sends the answer
 * and closes. One mutex guards the map and the connection list, while the stop flag and the
 * request count are atomics. Waits for input and pauses are cut into short steps so that the
 * threads notice the stop flag, which the destructor sets before it joins them.
 */
#include "tests/support/fault_server.h"

#include <arpa/inet.h>
#include <gio/gio.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testsupport {

namespace {

std::string statusLine(int status) {
  const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Status";
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
}

std::string hex(std::size_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%zx", n);
  return buf;
}

// Cuts the body into chunks of at most 4096 bytes, each led by its size in hex: 5000 bytes become
// a chunk headed 1000 and one headed 388. The closing zero chunk is left to the caller, and that
// is all that sets chunked() apart from truncatedChunked(). An empty body gives no chunk, as a
// size of zero would end the stream.
std::string chunkedBody(const std::string& body) {
  std::string out;
  for (std::size_t i = 0; i < body.size(); i += 4096) {
    auto part = body.substr(i, 4096);
    out += hex(part.size()) + "\r\n" + part + "\r\n";
  }
  return out;
}

}  // namespace

std::string gzipEncode(const std::string& data) {
  GZlibCompressor* compressor = g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP, 6);
  std::string out;
  std::vector<char> buffer(64 * 1024);
  const char* in = data.data();
  gsize left = data.size();
  // Output larger than the 64 KiB buffer takes several rounds, each going on from the input not
  // yet consumed. The end-of-input flag is passed every time, since the converter reports FINISHED
  // only once it knows that no more input follows.
  for (;;) {
    gsize read = 0, written = 0;
    GError* error = nullptr;
    auto result = g_converter_convert(G_CONVERTER(compressor), in, left, buffer.data(), buffer.size(),
                                      G_CONVERTER_INPUT_AT_END, &read, &written, &error);
    if (result == G_CONVERTER_ERROR) {
      // The message is copied before its GError is freed, and the compressor is released here
      // because the throw skips the unref below.
      std::string message = error->message;
      g_error_free(error);
      g_object_unref(compressor);
      throw std::runtime_error("gzip: " + message);
    }
    in += read;
    left -= read;
    out.append(buffer.data(), written);
    if (result == G_CONVERTER_FINISHED) break;
  }
  g_object_unref(compressor);
  return out;
}

FaultReply FaultReply::json(const std::string& text, int status) {
  return {
      statusLine(status) + "Content-Type: application/json\r\nContent-Length: " + std::to_string(text.size()) + "\r\n",
      text};
}

FaultReply FaultReply::bytes(const std::string& body, const std::string& contentType) {
  return {
      statusLine(200) + "Content-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n",
      body};
}

FaultReply FaultReply::shortContentLength(const std::string& body, std::size_t announced) {
  // The header takes `announced` as given: with 10 for a body of 3 bytes, the connection closes
  // while the client still expects 7.
  return {statusLine(200) + "Content-Type: application/json\r\nContent-Length: " + std::to_string(announced) + "\r\n",
          body};
}

FaultReply FaultReply::truncatedChunked(const std::string& body) {
  return {statusLine(200) + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n", chunkedBody(body)};
}

FaultReply FaultReply::chunked(const std::string& body) {
  return {statusLine(200) + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n",
          chunkedBody(body) + "0\r\n\r\n"};
}

FaultReply FaultReply::overflowingChunkSize() {
  // The first chunk is valid (7 bytes), so a client's decoder is already under way when it meets
  // the oversized length.
  return {statusLine(200) + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n",
          "7\r\n{\"a\":1}\r\nffffffffffffffffffffffffffffffff1\r\n{\"b\":2}\r\n0\r\n\r\n"};
}

FaultReply FaultReply::gzip(const std::string& body, std::size_t cut, const std::string& contentType) {
  std::string encoded = gzipEncode(body);
  // Cutting comes before Content-Length is worked out: 30 encoded bytes with a cut of 8 announce
  // 22. The HTTP framing is therefore complete and only the gzip stream ends early. A cut as long
  // as the stream or longer leaves an empty body.
  encoded.resize(encoded.size() > cut ? encoded.size() - cut : 0);
  return {statusLine(200) + "Content-Type: " + contentType +
              "\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(encoded.size()) + "\r\n",
          encoded};
}

FaultReply FaultReply::gzipBomb(std::size_t decodedSize) {
  return gzip(std::string(decodedSize, '\0'), 0, "application/json");
}

FaultReply FaultReply::dribble(const std::string& body, std::chrono::milliseconds interval) {
  FaultReply reply = bytes(body, "application/json");
  reply.perByte = interval;
  return reply;
}

struct FaultServer::Impl {
  int listener = -1;
  int port = 0;
  std::atomic<bool> stopping{false};
  std::atomic<std::size_t> count{0};
  mutable std::mutex mutex;
  std::map<std::string, FaultReply> replies;
  struct Connection {
    std::thread thread;
    // Set by the thread as its last act and read by the acceptor. It is shared so that its address
    // stays the same when the vector moves its elements.
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::vector<Connection> connections;
  std::thread acceptor;

  // Sleeps in small steps so a stopping server is not held up.
  bool pause(std::chrono::milliseconds total) {
    auto until = std::chrono::steady_clock::now() + total;
    while (!stopping && std::chrono::steady_clock::now() < until) {
      // A total under 20 ms is slept in one step; 50 ms takes three steps of 20 and so ends
      // slightly late. A total of zero does not sleep at all.
      std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(total, std::chrono::milliseconds(20)));
    }
    return !stopping;
  }

  static bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
      // MSG_NOSIGNAL turns a client that has gone away into a false return instead of a SIGPIPE
      // that would end the test program. send may also take only part of the data, hence the loop.
      ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      data += n;
      size -= std::size_t(n);
    }
    return true;
  }

  // Reads the request head and any Content-Length body; returns the path.
  std::string readRequest(int fd) {
    std::string data;
    char buf[4096];
    std::size_t headEnd = std::string::npos;
    while (!stopping) {
      pollfd p{fd, POLLIN, 0};
      int ready = ::poll(&p, 1, 100);
      // A timeout only leads back to the stop check, so a client that connects and stays silent
      // cannot hold up the destructor.
      if (ready == 0) continue;
      if (ready < 0) return {};
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return {};
      data.append(buf, std::size_t(n));
      headEnd = data.find("\r\n\r\n");
      if (headEnd == std::string::npos) continue;
      std::size_t length = 0;
      auto at = data.find("\r\nContent-Length: ");
      if (at == std::string::npos) at = data.find("\r\ncontent-length: ");
      // 18 is the length of the header name with its leading line break and trailing colon and
      // space. The test against headEnd ignores the same text inside a body.
      if (at != std::string::npos && at < headEnd) length = std::stoul(data.substr(at + 18));
      if (data.size() >= headEnd + 4 + length) break;
    }
    if (headEnd == std::string::npos) return {};
    auto firstSpace = data.find(' ');
    auto secondSpace = data.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos) return {};
    std::string target = data.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    return target.substr(0, target.find('?'));
  }

  void serve(int fd) {
    std::string path = readRequest(fd);
    if (!path.empty()) {
      ++count;
      FaultReply reply;
      {
        // The reply is copied under the lock and sent after it is released, so a slow answer
        // blocks neither on() nor other connections.
        std::lock_guard lock(mutex);
        auto it = replies.find(path);
        reply = it != replies.end() ? it->second : FaultReply::json("{\"detail\":\"Not Found\"}", 404);
      }
      std::string head = reply.head + "Connection: close\r\n\r\n";
      if (pause(reply.delay) && sendAll(fd, head.data(), head.size())) {
        if (reply.perByte.count() == 0) {
          sendAll(fd, reply.body.data(), reply.body.size());
        } else {
          for (char c : reply.body) {
            if (!pause(reply.perByte) || !sendAll(fd, &c, 1)) break;
          }
        }
      }
    }
    ::shutdown(fd, SHUT_WR);
    // Lets the client read everything before the close (a reset could drop
    // bytes still in flight).
    pollfd p{fd, POLLIN, 0};
    char sink[256];
    // At most 20 polls of 50 ms, so a client that never closes holds the thread for about a
    // second.
    for (int i = 0; i < 20 && !stopping && ::poll(&p, 1, 50) >= 0; ++i) {
      if ((p.revents & POLLIN) && ::recv(fd, sink, sizeof sink, 0) <= 0) break;
    }
    ::close(fd);
  }

  void acceptLoop() {
    while (!stopping) {
      pollfd p{listener, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int fd = ::accept(listener, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard lock(mutex);
      // Finished connections are joined as new ones come, so a long run
      // holds only the threads still serving.
      for (auto it = connections.begin(); it != connections.end();) {
        if (*it->done) {
          it->thread.join();
          it = connections.erase(it);
        } else {
          ++it;
        }
      }
      auto done = std::make_shared<std::atomic<bool>>(false);
      // The new thread owns `fd`, which serve() closes. It uses a plain `this`, so Impl must
      // outlive it; the joins in the destructor see to that.
      connections.push_back({std::thread([this, fd, done] {
                               serve(fd);
                               *done = true;
                             }),
                             done});
    }
  }
};

FaultServer::FaultServer() : impl_(std::make_shared<Impl>()) {
  impl_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  ::setsockopt(impl_->listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, so servers in parallel tests do not collide;
  // getsockname reads the choice back.
  address.sin_port = 0;
  if (::bind(impl_->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(impl_->listener, 128) != 0) {
    throw std::runtime_error("fault server: cannot listen on 127.0.0.1");
  }
  socklen_t size = sizeof address;
  ::getsockname(impl_->listener, reinterpret_cast<sockaddr*>(&address), &size);
  impl_->port = ntohs(address.sin_port);
  impl_->acceptor = std::thread([impl = impl_.get()] { impl->acceptLoop(); });
}

FaultServer::~FaultServer() {
  impl_->stopping = true;
  // The acceptor is joined first, so that no connection is added after the list is taken. The
  // threads are then joined without the lock, because one of them may still need it to look up its
  // reply.
  impl_->acceptor.join();
  std::vector<Impl::Connection> connections;
  {
    std::lock_guard lock(impl_->mutex);
    connections.swap(impl_->connections);
  }
  for (auto& c : connections) c.thread.join();
  ::close(impl_->listener);
}

std::string FaultServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void FaultServer::on(const std::string& path, FaultReply reply) {
  std::lock_guard lock(impl_->mutex);
  impl_->replies[path] = std::move(reply);
}

std::size_t FaultServer::requestCount() const { return impl_->count; }

}  // namespace testsupport

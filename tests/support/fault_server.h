#pragma once
// FaultServer: a raw HTTP/1.1 server on 127.0.0.1 that answers with exactly
// the bytes a test gives it, so a client can be shown framing no honest server
// sends: a chunked body cut before its last chunk, a chunk size that
// overflows, a gzip stream cut short, a decompression bomb, a body dribbled
// one byte at a time. It runs on threads of its own (blocking sockets), so it
// keeps answering while the test's main loop waits on the client. Every
// answer closes its connection; the destructor stops all of them.
//
//   testsupport::FaultServer server;
//   server.on("/cut", testsupport::FaultReply::truncatedChunked("{\"a\":1}"));
//   client.get(server.baseUrl() + "/cut") ... fails with a connection error

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace testsupport {

struct FaultReply {
  std::string head;  // status line and headers, each line ending in \r\n, without the empty line
  std::string body;  // sent after the empty line, as it stands
  // When set, the body goes out one byte at a time with this pause between bytes.
  std::chrono::milliseconds perByte{0};
  std::chrono::milliseconds delay{0};  // before anything is sent

  // A complete answer with Content-Length.
  static FaultReply json(const std::string& text, int status = 200);
  static FaultReply bytes(const std::string& body, const std::string& contentType = "application/octet-stream");
  // Announces more bytes than it sends.
  static FaultReply shortContentLength(const std::string& body, std::size_t announced);
  // A chunked body whose final (zero) chunk never comes.
  static FaultReply truncatedChunked(const std::string& body);
  // A correct chunked body (for contrast with the cut one).
  static FaultReply chunked(const std::string& body);
  // A chunk size field too large for any integer.
  static FaultReply overflowingChunkSize();
  // The gzip encoding of `body`, sent with Content-Encoding gzip; `cut`
  // bytes are left off its end (0: the whole stream).
  static FaultReply gzip(const std::string& body, std::size_t cut = 0,
                         const std::string& contentType = "application/json");
  // `decodedSize` zero bytes, gzip-encoded (a few kilobytes per megabyte).
  static FaultReply gzipBomb(std::size_t decodedSize);
  // The whole body, one byte every `interval`.
  static FaultReply dribble(const std::string& body, std::chrono::milliseconds interval);
};

// The gzip encoding of `data`.
std::string gzipEncode(const std::string& data);

class FaultServer {
 public:
  FaultServer();
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;
  // Answers requests whose path (without the query) is `path`; unknown paths
  // get 404. Safe to call while requests run.
  void on(const std::string& path, FaultReply reply);
  std::size_t requestCount() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace testsupport

#pragma once
// BodyDecoder: unpacks a response body by its Content-Encoding as the raw
// bytes arrive, and knows whether the compressed stream reached its proper
// end: a gzip stream cut short must not pass for a whole body. libsoup's own
// decoder is switched off for this (it takes a truncated stream as complete
// and has no size bound).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

typedef struct _GConverter GConverter;

namespace platform::http {

class BodyDecoder {
 public:
  // Gets each piece of unpacked body; returns false to stop.
  using Sink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

  // `contentEncoding` as the header gave it; "", "identity", "gzip",
  // "x-gzip" and "deflate" are understood.
  explicit BodyDecoder(const std::string& contentEncoding);
  ~BodyDecoder();
  BodyDecoder(const BodyDecoder&) = delete;
  BodyDecoder& operator=(const BodyDecoder&) = delete;

  // False for an encoding we never asked for; error() says which.
  bool supported() const { return supported_; }
  bool compressed() const { return converter_ != nullptr; }

  // Unpacks `size` raw bytes into the sink. False on corrupt data (error()
  // says why) or when the sink stopped.
  bool feed(const std::uint8_t* data, std::size_t size, const Sink& sink);
  // At the end of the raw body: false when a compressed stream had not ended.
  bool finish();

  const std::string& error() const { return error_; }

 private:
  GConverter* converter_ = nullptr;
  bool supported_ = true;
  bool finished_ = false;
  std::string error_;
};

}  // namespace platform::http

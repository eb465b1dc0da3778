/*
 * Passes a body through a GIO decompressor chosen by the constructor, or straight to the sink when
 * there is none. The raw pieces go to feed() in order, then finish() tells whether the stream was
 * complete. finished_ links the two: it is set only when the converter reports the end.
 */
#include "platform/http/body_decoder.h"

#include <gio/gio.h>

#include <vector>

namespace platform::http {

BodyDecoder::BodyDecoder(const std::string& contentEncoding) {
  std::string encoding;
  // Blanks and case do not count, so " GZip" is read as "gzip".
  for (char c : contentEncoding) {
    if (c != ' ' && c != '\t') encoding += g_ascii_tolower(c);
  }
  if (encoding.empty() || encoding == "identity") return;
  if (encoding == "gzip" || encoding == "x-gzip") {
    converter_ = G_CONVERTER(g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP));
  } else if (encoding == "deflate") {
    converter_ = G_CONVERTER(g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_ZLIB));
  } else {
    // No converter is made here, so feed() would pass the bytes on still packed; callers check
    // supported() first.
    supported_ = false;
    error_ = "unsupported content encoding";
  }
}

BodyDecoder::~BodyDecoder() {
  if (converter_) g_object_unref(converter_);
}

bool BodyDecoder::feed(const std::uint8_t* data, std::size_t size, const Sink& sink) {
  if (!converter_) return sink(data, size);
  if (finished_) return true;  // bytes after the end of the stream are ignored
  // Decoders on the same thread share this buffer, so a sink must use or copy its bytes before it
  // returns.
  static thread_local std::vector<std::uint8_t> out(64 * 1024);
  for (;;) {
    gsize read = 0, written = 0;
    GError* error = nullptr;
    auto result = g_converter_convert(converter_, data, size, out.data(), out.size(), G_CONVERTER_NO_FLAGS, &read,
                                      &written, &error);
    if (result == G_CONVERTER_ERROR) {
      // Partial input: the decompressor waits for the next raw bytes.
      bool needMore = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT);
      if (!needMore) error_ = std::string("corrupt compressed body: ") + error->message;
      g_error_free(error);
      return needMore;
    }
    data += read;
    size -= read;
    if (written > 0 && !sink(out.data(), written)) return false;
    if (result == G_CONVERTER_FINISHED) {
      finished_ = true;
      return true;
    }
    // A full output buffer may mean that more is waiting inside the converter, so it is asked
    // again even with no input left.
    if (size == 0 && written < out.size()) return true;
  }
}

bool BodyDecoder::finish() {
  if (!converter_ || finished_) return true;
  error_ = "compressed body ended early";
  return false;
}

}  // namespace platform::http

#include "platform/json/nesting_limited_parse.h"

#include <string>

namespace platform {
namespace {

using Json = nlohmann::json;
using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

// The library's own DOM builder with a depth check in front of it; stopping
// the SAX run at the first level too deep means the deep value is never built.
class DepthLimitedSax {
 public:
  DepthLimitedSax(Json& root, std::size_t maxDepth) : dom_(root, /*allow_exceptions=*/true), maxDepth_(maxDepth) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool key(Json::string_t& v) { return dom_.key(v); }
  bool start_object(std::size_t n) { return enter() && dom_.start_object(n); }
  bool start_array(std::size_t n) { return enter() && dom_.start_array(n); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    return dom_.parse_error(position, token, ex);
  }

  bool tooDeep() const { return tooDeep_; }

 private:
  bool enter() {
    if (++depth_ <= maxDepth_) return true;
    tooDeep_ = true;
    return false;
  }

  Dom dom_;
  std::size_t maxDepth_;
  std::size_t depth_ = 0;
  bool tooDeep_ = false;
};

}  // namespace

Json parseJson(std::string_view text, std::size_t maxDepth) {
  Json result;
  DepthLimitedSax sax(result, maxDepth);
  bool ok = Json::sax_parse(text.begin(), text.end(), &sax);
  if (!ok || sax.tooDeep()) {
    throw Json::parse_error::create(
        101, 0, "nesting deeper than " + std::to_string(maxDepth) + " levels", nullptr);
  }
  return result;
}

std::optional<Json> tryParseJson(std::string_view text, std::size_t maxDepth) {
  try {
    return parseJson(text, maxDepth);
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

}  // namespace platform

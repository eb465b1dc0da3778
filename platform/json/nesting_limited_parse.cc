#include "platform/json/nesting_limited_parse.h"

#include <string>

namespace platform {
namespace {

// The library's own DOM builder with a depth check in front of it; stopping
// the SAX run at the first level too deep means the deep value is never built.
template <class Json>
class DepthLimitedSax {
 public:
  DepthLimitedSax(Json& root, std::size_t maxDepth) : dom_(root, /*allow_exceptions=*/true), maxDepth_(maxDepth) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(typename Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(typename Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(typename Json::number_float_t v, const typename Json::string_t& s) {
    return dom_.number_float(v, s);
  }
  bool string(typename Json::string_t& v) { return dom_.string(v); }
  bool binary(typename Json::binary_t& v) { return dom_.binary(v); }
  bool key(typename Json::string_t& v) { return dom_.key(v); }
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

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::size_t maxDepth_;
  std::size_t depth_ = 0;
  bool tooDeep_ = false;
};

template <class Json>
Json parseLimited(std::string_view text, std::size_t maxDepth) {
  Json result;
  DepthLimitedSax<Json> sax(result, maxDepth);
  bool ok = Json::sax_parse(text.begin(), text.end(), &sax);
  if (!ok || sax.tooDeep()) {
    throw Json::parse_error::create(101, 0, "nesting deeper than " + std::to_string(maxDepth) + " levels", nullptr);
  }
  return result;
}

template <class Json>
std::optional<Json> tryParseLimited(std::string_view text, std::size_t maxDepth) {
  try {
    return parseLimited<Json>(text, maxDepth);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace

nlohmann::json parseJson(std::string_view text, std::size_t maxDepth) {
  return parseLimited<nlohmann::json>(text, maxDepth);
}

std::optional<nlohmann::json> tryParseJson(std::string_view text, std::size_t maxDepth) {
  return tryParseLimited<nlohmann::json>(text, maxDepth);
}

std::optional<nlohmann::ordered_json> tryParseOrderedJson(std::string_view text, std::size_t maxDepth) {
  return tryParseLimited<nlohmann::ordered_json>(text, maxDepth);
}

}  // namespace platform

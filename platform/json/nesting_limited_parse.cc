#include "platform/json/nesting_limited_parse.h"

#include <string>
#include <utility>

namespace platform {
namespace {

using Keep = std::set<std::string, std::less<>>;

// The library's own DOM builder with a depth check in front of it; stopping
// the SAX run at the first level too deep means the deep value is never built.
// With `keep`, the values of the top-level object's other members are read
// (and depth-checked) but never reach the builder.
template <class Json>
class DepthLimitedSax {
 public:
  DepthLimitedSax(Json& root, std::size_t maxDepth, const Keep* keep = nullptr)
      : dom_(root, /*allow_exceptions=*/true), maxDepth_(maxDepth), keep_(keep) {}

  bool null() { return scalar() || dom_.null(); }
  bool boolean(bool v) { return scalar() || dom_.boolean(v); }
  bool number_integer(typename Json::number_integer_t v) { return scalar() || dom_.number_integer(v); }
  bool number_unsigned(typename Json::number_unsigned_t v) { return scalar() || dom_.number_unsigned(v); }
  bool number_float(typename Json::number_float_t v, const typename Json::string_t& s) {
    return scalar() || dom_.number_float(v, s);
  }
  bool string(typename Json::string_t& v) { return scalar() || dom_.string(v); }
  bool binary(typename Json::binary_t& v) { return scalar() || dom_.binary(v); }
  bool key(typename Json::string_t& v) {
    if (skippedFrom_) return true;
    if (keep_ && depth_ == 1 && !keep_->count(v)) {
      skipNext_ = true;
      return true;
    }
    return dom_.key(v);
  }
  bool start_object(std::size_t n) { return enter() && (opened() || dom_.start_object(n)); }
  bool start_array(std::size_t n) { return enter() && (opened() || dom_.start_array(n)); }
  bool end_object() { return closed() || dom_.end_object(); }
  bool end_array() { return closed() || dom_.end_array(); }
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
  // Whether the value that starts is skipped (its events no longer built).
  bool scalar() {
    if (skippedFrom_) return true;
    return std::exchange(skipNext_, false);
  }
  bool opened() {
    if (skippedFrom_) return true;
    if (!std::exchange(skipNext_, false)) return false;
    skippedFrom_ = depth_;
    return true;
  }
  bool closed() {
    const bool skipped = skippedFrom_ != 0;
    if (skippedFrom_ == depth_) skippedFrom_ = 0;
    --depth_;
    return skipped;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::size_t maxDepth_;
  const Keep* keep_;
  std::size_t depth_ = 0;
  bool tooDeep_ = false;
  bool skipNext_ = false;        // the next value is an unkept member's
  std::size_t skippedFrom_ = 0;  // the depth of the unkept value being read; 0: none
};

template <class Json>
Json parseLimited(std::string_view text, std::size_t maxDepth, const Keep* keep = nullptr) {
  Json result;
  DepthLimitedSax<Json> sax(result, maxDepth, keep);
  bool ok = Json::sax_parse(text.begin(), text.end(), &sax);
  if (!ok || sax.tooDeep()) {
    throw Json::parse_error::create(101, 0, "nesting deeper than " + std::to_string(maxDepth) + " levels", nullptr);
  }
  return result;
}

template <class Json>
std::optional<Json> tryParseLimited(std::string_view text, std::size_t maxDepth, const Keep* keep = nullptr) {
  try {
    return parseLimited<Json>(text, maxDepth, keep);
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

std::optional<nlohmann::json> tryParseJsonMembers(std::string_view text, const Keep& keep, std::size_t maxDepth) {
  return tryParseLimited<nlohmann::json>(text, maxDepth, &keep);
}

std::optional<nlohmann::ordered_json> tryParseOrderedJson(std::string_view text, std::size_t maxDepth) {
  return tryParseLimited<nlohmann::ordered_json>(text, maxDepth);
}

}  // namespace platform

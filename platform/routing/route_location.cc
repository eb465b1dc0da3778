/*
 * Splits a location into path segments and query parameters, and converts text to and from
 * percent-encoding. parseLocation() cuts at the separators first and decodes each piece
 * afterwards, so an encoded separator stays part of its piece: "/a%2Fb" is one segment, "a/b".
 * Nothing here reports an error; malformed escapes stay as they were written.
 */
#include "platform/routing/route_location.h"

namespace platform {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// "%41" becomes 4 * 16 + 1 = 65, "A". An incomplete or non-hex escape such as "%4" or "%zz" is
// copied through. Decoded characters are not looked at again, so "%2B" stays a plus even when
// plusIsSpace is set.
std::string percentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += (plusIsSpace && c == '+') ? ' ' : c;
  }
  return out;
}

// Works on bytes, so "é" in UTF-8 becomes "%C3%A9". A slash is encoded too, which suits a single
// segment or query value but not a whole path.
std::string percentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a negative char would index outside the hex table.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// "farms/12/?a=1&a=2#top" gives the path "/farms/12", the segments "farms" and "12", both values
// of "a" in queryAll, and "2" in query, where the last one wins.
RouteLocation parseLocation(std::string_view text) {
  RouteLocation loc;
  // The fragment goes first, so a question mark inside it does not start a query.
  if (auto hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
  loc.text = std::string(text);
  std::string_view path = text, query;
  if (auto q = text.find('?'); q != std::string_view::npos) {
    path = text.substr(0, q);
    query = text.substr(q + 1);
  }
  std::string p(path);
  if (p.empty() || p.front() != '/') p.insert(0, 1, '/');
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  loc.path = p;
  if (p.size() > 1) {
    size_t start = 1;
    for (;;) {
      auto slash = p.find('/', start);
      // On the last segment slash is npos, and substr cuts the oversized length down to the end of
      // the text.
      auto raw = std::string_view(p).substr(start, slash - start);
      loc.rawSegments.emplace_back(raw);
      loc.segments.push_back(percentDecode(raw));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
  }
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    auto eq = pair.find('=');
    std::string key = percentDecode(pair.substr(0, eq), true);
    std::string value = eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1), true);
    loc.queryAll[key].push_back(value);
    loc.query[key] = value;
  }
  return loc;
}

std::string chooseStartLocation(const std::string& initial, const std::string& platformStart) {
  // A bare "/" from the platform counts as no particular request, so the application's own initial
  // location is used.
  if (platformStart.empty() || platformStart == "/") return initial;
  return platformStart;
}

}  // namespace platform

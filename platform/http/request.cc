/*
 * Names the HTTP methods and builds requests for the common ones. Each factory goes through
 * make(), which sets method, path and body and leaves the rest at its defaults, so time-outs and
 * limits stay unset and fall back to the client's.
 */
#include "platform/http/request.h"

namespace platform::http {

const char* methodName(Method method) {
  switch (method) {
    case Method::Get: return "GET";
    case Method::Post: return "POST";
    case Method::Put: return "PUT";
    case Method::Patch: return "PATCH";
    case Method::Delete: return "DELETE";
  }
  return "GET";
}

namespace {
Request make(Method m, std::string path, Body body) {
  Request r;
  r.method = m;
  r.path = std::move(path);
  r.body = std::move(body);
  return r;
}
}  // namespace

// The empty braces select the variant's first alternative, no body; the query is kept unencoded.
Request Request::get(std::string path, QueryParams query) {
  Request r = make(Method::Get, std::move(path), {});
  r.query = std::move(query);
  return r;
}
Request Request::post(std::string path, Body body) { return make(Method::Post, std::move(path), std::move(body)); }
Request Request::put(std::string path, Body body) { return make(Method::Put, std::move(path), std::move(body)); }
Request Request::patch(std::string path, Body body) { return make(Method::Patch, std::move(path), std::move(body)); }
Request Request::del(std::string path) { return make(Method::Delete, std::move(path), {}); }

}  // namespace platform::http

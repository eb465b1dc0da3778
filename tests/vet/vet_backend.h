/*
 * Answers the app's vet requests from plain public fields: a test fills them before it opens a
 * page and reads them afterwards to see what was sent. The constructor registers the handlers on
 * the app's server, and each handler holds `mutex` while it reads or changes the fields. Uploads
 * pass through `formParts`, which cuts the raw multipart body into named parts, and are stored one
 * list per request. Some handlers change what later ones answer: sending an application makes it
 * the latest one, and reviewing one takes it off the queue.
 */
#pragma once
// The veterinarian network of the back end, in memory, on the admin
// fixture's fake server: the signed-in user's credential application and
// labelled photos (user 1), the console's two review queues with the licence
// photos and contribution images as bytes, and the export archive.
//
// It refuses what a real back end refuses: every "/admin/vet/..." request of
// a role outside the console (403), and a contribution from anyone but a
// certified vet who has opted in (403).

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/admin/admin_fixture.h"

namespace hub::vet::testing {

using admin::testing::AdminApp;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

// One part of a multipart/form-data body as it arrived.
struct FormPart {
  // Empty when the part's headers carry no quoted name.
  std::string name;
  // Set only when the headers carry a file name, which tells an uploaded file from a plain field.
  std::optional<std::string> fileName;
  std::string body;
};

// The parts of `request`'s multipart body, in order; none when it is no such body.
inline std::vector<FormPart> formParts(const RecordedRequest& request) {
  const std::string type = request.headers.get("Content-Type").value_or("");
  const auto at = type.find("boundary=");
  // `rfind` with position 0 tests for a prefix. A missing header has become "" and ends here too.
  if (type.rfind("multipart/form-data", 0) != 0 || at == std::string::npos) return {};
  // 9 is the length of "boundary=". An unquoted boundary is taken to the end of the header, so it
  // has to be the last parameter.
  std::string boundary = type.substr(at + 9);
  // For "abc" in quotes the closing quote is at index 4, so 3 characters are taken from index 1.
  if (!boundary.empty() && boundary.front() == '"') boundary = boundary.substr(1, boundary.find('"', 1) - 1);
  const std::string delimiter = "--" + boundary;
  std::vector<FormPart> parts;
  // The opening delimiter need not follow a line break, so it is searched for without one; the
  // later ones are found with their leading CRLF.
  std::size_t pos = request.body.find(delimiter);
  while (pos != std::string::npos) {
    pos += delimiter.size();
    // Two dashes right after the delimiter mark the end of the whole body.
    if (request.body.compare(pos, 2, "--") == 0) break;
    pos += 2;  // CRLF
    const std::size_t headersEnd = request.body.find("\r\n\r\n", pos);
    // The CRLF before the next delimiter belongs to the delimiter, not to the content. If
    // `headersEnd` is npos, this search finds nothing either.
    const std::size_t next = request.body.find("\r\n" + delimiter, headersEnd);
    // A part that is cut short ends the parsing; the parts read before it are still returned.
    if (headersEnd == std::string::npos || next == std::string::npos) break;
    const std::string headers = request.body.substr(pos, headersEnd - pos);
    FormPart part;
    // Returns the text between the quotes after `key`, with escapes left as they are. The 2 skips
    // the equals sign and the opening quote.
    auto quoted = [&](const std::string& key) -> std::optional<std::string> {
      const auto k = headers.find(key + "=\"");
      if (k == std::string::npos) return std::nullopt;
      const auto start = k + key.size() + 2;
      return headers.substr(start, headers.find('"', start) - start);
    };
    // The space or semicolon before "name" matters: a bare search for it would also match inside
    // "filename".
    part.name = quoted(" name").value_or(quoted(";name").value_or(""));
    part.fileName = quoted("filename");
    // The 4 is the blank line's CRLF CRLF. With `headersEnd` at 50 and `next` at 60, the body is
    // the 6 bytes from 54.
    part.body = request.body.substr(headersEnd + 4, next - headersEnd - 4);
    parts.push_back(std::move(part));
    // Steps over the CRLF only, so `pos` is on the delimiter again, as the top of the loop
    // expects.
    pos = next + 2;
  }
  return parts;
}

// The names of the parts, in order.
inline std::vector<std::string> partNames(const std::vector<FormPart>& parts) {
  std::vector<std::string> names;
  for (const auto& p : parts) names.push_back(p.name);
  return names;
}

// The first part of that name wins. A field that was not sent and one sent empty both give "", so
// use `partNames` to check that a field is absent.
inline std::string fieldOf(const std::vector<FormPart>& parts, const std::string& name) {
  for (const auto& p : parts)
    if (p.name == name) return p.body;
  return {};
}

class VetBackend {
 public:
  // The handlers capture `this` and `app` is kept by reference, so this object must stay where it
  // is and `app` must outlive it.
  explicit VetBackend(AdminApp& app) : app_(app) {
    serveOwn();
    serveReviews();
  }
  // The handlers still point at this object, so the server is told to fail the next 2^30 requests
  // with 503 instead of calling into a destroyed back end.
  ~VetBackend() { app_.server.failNext(1 << 30, 503); }

  // User 1 as the back end knows them (GET "/auth/me").
  bool certified = false;
  // Changed by the preferences request as well as by tests; uploads are checked against the value
  // at the time they arrive.
  bool optedIn = false;
  // The latest application (none: 404).
  std::optional<json> latestCredential;
  // One entry per request in order of arrival, so a double submit would show up as a second entry.
  std::vector<std::vector<FormPart>> credentialsReceived;
  // Sent exactly as set: a count left out here is missing from the reply too, and the page has to
  // cope with that.
  json stats = json::object();
  json ownContributions = json::array();
  std::vector<std::vector<FormPart>> contributionsReceived;

  // The console's side: applications waiting, their licence photos, the
  // contributions with their "status", their images, the export archive.
  std::vector<json> applications;
  // Keyed by application id; an application without an entry gets a 404 for its document.
  std::map<std::int64_t, std::string> licences;
  std::vector<json> contributions;
  std::map<std::int64_t, std::string> images;
  // Starts with the signature of a zip entry but holds no real archive, so it suits comparing
  // bytes, not unpacking.
  std::string exportBody = std::string("PK\x03\x04", 4) + "manifest";
  std::string exportType = "application/zip";
  std::vector<json> reviews;  // the PATCH bodies received, in order

  // Tests take it to touch the fields while the app may be making requests. It is not recursive,
  // and the private helpers run with it already held, so they must not lock it.
  std::mutex mutex;

  // Without `body` the "issuing_body" key is left out altogether instead of being null.
  static json application(std::int64_t id, const std::string& name, const std::string& licence,
                          std::optional<std::string> body = std::nullopt) {
    json row = {{"id", id}, {"user_name", name}, {"license_number", licence}};
    if (body) row["issuing_body"] = *body;
    return row;
  }
  static json contribution(std::int64_t id, const std::string& label, const std::string& vetLabel,
                           const std::string& status = "pending") {
    return {
        {"id", id}, {"visual_label", label}, {"vet_label", vetLabel}, {"user_name", "Dr Banda"}, {"status", status}};
  }

 private:
  // Throws when the id in the path is not a number.
  static std::int64_t idOf(const RecordedRequest& r) { return std::stoll(r.param("id")); }
  bool console(const RecordedRequest& r) {
    const std::string role = app_.callerRole(r);
    return role == "admin" || role == "super_admin" || role == "moderator";
  }
  static Reply forbidden() { return Reply::json({{"detail", "Not enough permissions"}}, 403); }
  // Only `page_size` is read, so the first page is returned whatever page is asked for. `total`
  // counts all rows: 25 rows at the default size give 20 items and a total of 25.
  static json firstPage(const std::vector<json>& rows, const RecordedRequest& r) {
    const int size = std::stoi(r.queryParam("page_size").value_or("20"));
    json items = json::array();
    for (std::size_t i = 0; i < rows.size() && i < std::size_t(size); ++i) items.push_back(rows[i]);
    return {{"items", items}, {"total", rows.size()}};
  }

  void serveOwn() {
    app_.serve("GET", "/auth/me", [this](const RecordedRequest&) {
      std::lock_guard lock(mutex);
      return Reply::json({{"id", 1},
                          {"full_name", "Test User"},
                          {"email", "vet@example.org"},
                          {"role", "farmer"},
                          {"is_active", true},
                          {"is_certified_vet", certified},
                          {"vet_contribution_opt_in", optedIn}});
    });
    app_.serve("GET", "/vet/credentials/me", [this](const RecordedRequest&) {
      std::lock_guard lock(mutex);
      return latestCredential ? Reply::json(*latestCredential) : Reply::json({{"detail", "Not found"}}, 404);
    });
    app_.serve("POST", "/vet/credentials", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      credentialsReceived.push_back(formParts(r));
      // From now on the lookup of the latest application answers "pending", as the page expects
      // when it reads it again after sending.
      latestCredential = json{{"status", "pending"}};
      return Reply::json({{"id", 7}, {"status", "pending"}}, 201);
    });
    app_.serve("GET", "/vet/ai-contributions/me/stats", [this](const RecordedRequest&) {
      std::lock_guard lock(mutex);
      return Reply::json(stats);
    });
    app_.serve("GET", "/vet/ai-contributions/me", [this](const RecordedRequest&) {
      std::lock_guard lock(mutex);
      return Reply::json(ownContributions);
    });
    app_.serve("POST", "/vet/ai-contributions", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      // Checked before anything is stored, so a refused upload leaves no trace in
      // `contributionsReceived`.
      if (!certified || !optedIn) return forbidden();
      contributionsReceived.push_back(formParts(r));
      return Reply::json({{"id", 90}, {"status", "pending"}}, 201);
    });
    app_.serve("PATCH", "/vet/me/preferences", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      // A body without the flag counts as opting out.
      optedIn = r.json().value("vet_contribution_opt_in", false);
      return Reply::json({{"vet_contribution_opt_in", optedIn}});
    });
  }

  void serveReviews() {
    app_.serve("GET", "/admin/vet/credentials/pending", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      return console(r) ? Reply::json(firstPage(applications, r)) : forbidden();
    });
    app_.serve("GET", "/admin/vet/credentials/:id/document", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      if (!console(r)) return forbidden();
      auto it = licences.find(idOf(r));
      return it == licences.end() ? Reply::json({{"detail", "Not found"}}, 404) : Reply::bytes(it->second, "image/png");
    });
    app_.serve("PATCH", "/admin/vet/credentials/:id", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      if (!console(r)) return forbidden();
      reviews.push_back(r.json());
      const std::int64_t id = idOf(r);
      // The application leaves the queue whatever the decision was. An unknown id removes nothing
      // and gets the same reply.
      std::erase_if(applications, [id](const json& a) { return a.value("id", 0) == id; });
      return Reply::json({{"id", id}, {"status", r.json().value("status", "")}});
    });
    app_.serve("GET", "/admin/vet/ai-contributions/pending", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      if (!console(r)) return forbidden();
      // Without a status the list is not filtered, so reviewed contributions come back too,
      // despite the path's "pending".
      const std::string status = r.queryParam("status").value_or("");
      std::vector<json> rows;
      for (const auto& c : contributions)
        if (status.empty() || c.value("status", "") == status) rows.push_back(c);
      return Reply::json(firstPage(rows, r));
    });
    app_.serve("GET", "/admin/vet/ai-contributions/:id/image", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      if (!console(r)) return forbidden();
      auto it = images.find(idOf(r));
      return it == images.end() ? Reply::json({{"detail", "Not found"}}, 404) : Reply::bytes(it->second, "image/png");
    });
    app_.serve("PATCH", "/admin/vet/ai-contributions/:id", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      if (!console(r)) return forbidden();
      const json body = r.json();
      reviews.push_back(body);
      // Unlike an application, a reviewed contribution stays in the list. The body's keys are
      // merged into it, so a new "status" moves it from one filtered list to another.
      for (auto& c : contributions)
        if (c.value("id", 0) == idOf(r)) c.update(body);
      return Reply::json({{"id", idOf(r)}});
    });
    app_.serve("GET", "/admin/vet/ai-contributions/export/zip", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      return console(r) ? Reply::bytes(exportBody, exportType) : forbidden();
    });
  }

  AdminApp& app_;
};

}  // namespace hub::vet::testing

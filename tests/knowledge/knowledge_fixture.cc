/*
 * Plays the knowledge API for tests: it registers handlers on the harness server that answer from
 * lists held in memory. The handlers capture the back end by pointer and read its state on each
 * request, so a test may seed or change data after serve(), but the object must outlive the
 * requests. Questions, responses and flags written by one handler are seen by the others and by
 * the test. Refusals carry a status and a "detail" text, as the pages expect.
 */
#include "tests/knowledge/knowledge_fixture.h"

#include <algorithm>

namespace testsupport {

using nlohmann::json;

namespace {

// A plain, case-sensitive substring search. A field that is missing or not a string is skipped,
// not treated as an error.
bool containsText(const json& question, const std::string& needle) {
  for (const char* key : {"title", "problem_description"}) {
    const auto found = question.find(key);
    if (found != question.end() && found->is_string() && found->get<std::string>().find(needle) != std::string::npos)
      return true;
  }
  return false;
}

// A record without an id reads as 0, the value that questionOfResponse() also uses for "none".
std::int64_t idOf(const json& record) { return record.value("id", std::int64_t{0}); }

Reply refused(int status, const char* detail) { return Reply::json({{"detail", detail}}, status); }

}  // namespace

// `extra` is merged last, so it can override a default such as the author as well as add fields.
// The returned reference holds only until the list of questions next changes.
json& KnowledgeBackend::addQuestion(std::int64_t id, std::string title, json extra) {
  json question = {{"id", id},         {"title", std::move(title)}, {"problem_description", "Described"},
                   {"status", "open"}, {"category", "general"},     {"author_id", viewerId}};
  question.update(extra);
  questions.push_back(std::move(question));
  return questions.back();
}

// Gives the first match or null. The pointer leads into the list, so changes through it are
// stored, and adding or erasing questions makes it invalid.
json* KnowledgeBackend::find(std::int64_t id) {
  auto found = std::find_if(questions.begin(), questions.end(), [&](const json& q) { return idOf(q) == id; });
  return found == questions.end() ? nullptr : &*found;
}

std::int64_t KnowledgeBackend::questionOfResponse(std::int64_t responseId) const {
  for (const auto& [questionId, list] : responses) {
    for (const auto& r : list)
      if (idOf(r) == responseId) return questionId;
  }
  return 0;
}

void KnowledgeBackend::serve(AppHarness& app) {
  auto listing = [this](bool discover) {
    return [this, discover](const RecordedRequest& request) {
      // Pages count from 1: page 2 of size 20 covers indexes 20 to 39. A page past the end gives
      // no items, while the total still counts all matches before paging.
      const int page = std::stoi(request.queryParam("page").value_or("1"));
      const int size = std::stoi(request.queryParam("page_size").value_or("20"));
      const auto category = request.queryParam("category");
      const auto search = request.queryParam("search");
      std::vector<json> matching;
      for (const auto& q : questions) {
        // Only the discover listing looks at the status; the plain one returns questions of every
        // status.
        if (discover && q.value("status", "") != "resolved") continue;
        if (category && q.value("category", "") != *category) continue;
        if (search && !containsText(q, *search)) continue;
        matching.push_back(q);
      }
      json items = json::array();
      for (std::size_t i = static_cast<std::size_t>((page - 1) * size);
           i < matching.size() && i < static_cast<std::size_t>(page * size); ++i)
        items.push_back(matching[i]);
      return Reply::json({{"items", items}, {"total", matching.size()}});
    };
  };
  app.server.on("GET", "/api/v1/knowledge/requests", listing(false));
  app.server.on("GET", "/api/v1/knowledge/discover", listing(true));
  app.server.on("POST", "/api/v1/knowledge/requests", [this](const RecordedRequest& request) {
    json question = request.json();
    // These fields are set after the body is read, so a client cannot choose them. Questions and
    // responses draw ids from the same counter.
    question["id"] = nextId++;
    question["author_id"] = viewerId;
    question["status"] = "open";
    // Posted questions go to the front, unlike those from addQuestion(), which are appended.
    questions.insert(questions.begin(), question);
    return Reply::json(question, 201);
  });
  app.server.on("GET", "/api/v1/knowledge/requests/:id", [this](const RecordedRequest& request) {
    const json* q = find(std::stoll(request.param("id")));
    return q ? Reply::json(*q) : refused(404, "Not found");
  });
  app.server.on("GET", "/api/v1/knowledge/requests/:id/responses", [this](const RecordedRequest& request) {
    // An unknown question gives an empty list with a success status, not a 404; the related list
    // does the same.
    const auto found = responses.find(std::stoll(request.param("id")));
    return Reply::json(found == responses.end() ? json::array() : json(found->second));
  });
  app.server.on("GET", "/api/v1/knowledge/requests/:id/related", [this](const RecordedRequest& request) {
    const auto found = related.find(std::stoll(request.param("id")));
    return Reply::json({{"requests", found == related.end() ? json::array() : json(found->second)}});
  });
  app.server.on("POST", "/api/v1/knowledge/requests/:id/responses", [this](const RecordedRequest& request) {
    const std::int64_t id = std::stoll(request.param("id"));
    json* q = find(id);
    if (!q) return refused(404, "Not found");
    // Only "closed" blocks a response; a resolved question still takes them.
    if (q->value("status", "") == "closed") return refused(400, "Question is closed");
    json response = request.json();
    response["id"] = nextId++;
    responses[id].push_back(response);
    (*q)["response_count"] = responses[id].size();
    return Reply::json(response, 201);
  });
  // Nothing is stored for a rating, so tests check it through the recorded requests.
  app.server.on("POST", "/api/v1/knowledge/responses/:id/rate", [](const RecordedRequest&) {
    return Reply::json({{"ok", true}});
  });
  app.server.on("POST", "/api/v1/knowledge/responses/:id/accept", [this](const RecordedRequest& request) {
    const std::int64_t responseId = std::stoll(request.param("id"));
    // An unknown response yields id 0, which normally matches no question and so ends in the 404.
    json* q = find(questionOfResponse(responseId));
    if (!q) return refused(404, "Not found");
    if (q->value("author_id", std::int64_t{0}) != viewerId) return refused(403, "Only the author can accept");
    // Responses accepted earlier keep their mark. Resolving the question also moves it into the
    // discover listing.
    for (auto& r : responses[idOf(*q)])
      if (idOf(r) == responseId) r["is_accepted"] = true;
    (*q)["status"] = "resolved";
    return Reply::json({{"ok", true}});
  });
  app.server.on("POST", "/api/v1/knowledge/flags", [this](const RecordedRequest& request) {
    flags.push_back(request.json());
    return Reply::json({{"ok", true}}, 201);
  });
  app.server.on("POST", "/api/v1/knowledge/requests/:id/hide", [this](const RecordedRequest& request) {
    // The role is checked before the lookup, so anyone but an admin gets 403 even for an unknown
    // id.
    if (viewerRole != "admin") return refused(403, "Not enough permissions");
    json* q = find(std::stoll(request.param("id")));
    if (!q) return refused(404, "Not found");
    (*q)["status"] = "hidden";
    return Reply::json({{"ok", true}});
  });
  app.server.on("DELETE", "/api/v1/knowledge/requests/:id", [this](const RecordedRequest& request) {
    const std::int64_t id = std::stoll(request.param("id"));
    json* q = find(id);
    if (!q) return refused(404, "Not found");
    if (viewerRole != "admin" && q->value("author_id", std::int64_t{0}) != viewerId)
      return refused(403, "Not enough permissions");
    // The id was copied beforehand because `q` is no longer valid once the list is erased from.
    // Responses stored under this id stay in their map.
    questions.erase(std::remove_if(questions.begin(), questions.end(), [&](const json& x) { return idOf(x) == id; }),
                    questions.end());
    return Reply::withStatus(204);
  });
}

}  // namespace testsupport

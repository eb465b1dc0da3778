/*
 * Turns the back end's JSON into the records the knowledge screens read, and words a few of their
 * values for display. Each fromJson() reads its keys one by one through the platform's field
 * helpers and gives missing ones a default or no value, while the nested author is read by one
 * function that questions and responses share. The text methods work later, on the stored fields,
 * and change nothing.
 */
#include <glib.h>

#include <cmath>

#include "features/knowledge/data/knowledge_question.h"
#include "features/knowledge/data/knowledge_response.h"
#include "features/knowledge/data/knowledge_vocabulary.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::knowledge {

using nlohmann::json;

namespace {

// A text shown only when present and not empty.
std::optional<std::string> nonEmptyText(const json& object, const char* key) {
  // An empty text becomes no value, so callers need only one test to decide whether to show it.
  auto text = platform::optionalText(object, key);
  if (text && text->empty()) return std::nullopt;
  return text;
}

std::optional<platform::DateTime> readCreatedAt(const json& object) {
  return platform::optionalDate(object, "created_at");
}

std::int64_t wholeNumber(double value) { return static_cast<std::int64_t>(std::llround(value)); }

}  // namespace

std::string KnowledgeAuthor::shownName() const { return fullName.value_or("Unknown"); }

std::string KnowledgeAuthor::initial() const {
  if (!fullName || fullName->empty()) return "?";
  // The letter is taken from the worded label, not from the raw name.
  const std::string label = statusLabel(*fullName);
  // The first character whole (a letter of any script).
  const char* start = label.c_str();
  // GLib steps over one whole UTF-8 character: for the label "Éva" the result is the two bytes of
  // "É". When the label is a single character the search reaches the end and returns null, and the
  // whole label is the letter.
  const char* next = g_utf8_find_next_char(start, start + label.size());
  return next ? std::string(start, next) : label;
}

std::optional<KnowledgeAuthor> KnowledgeAuthor::fromJson(const json& record) {
  const json* author = platform::member(record, "author");
  // No author object gives no author at all, which differs from an author without a name: that one
  // is kept and shown as "Unknown".
  if (!author || !author->is_object()) return std::nullopt;
  return KnowledgeAuthor{.fullName = platform::optionalText(*author, "full_name")};
}

KnowledgeQuestion KnowledgeQuestion::fromJson(const json& object) {
  KnowledgeQuestion q;
  q.id = platform::optionalInt(object, "id");
  q.title = platform::textOr(object, "title", "");
  q.problemDescription = platform::textOr(object, "problem_description", "");
  q.actionsTried = nonEmptyText(object, "actions_tried");
  q.observedSymptoms = nonEmptyText(object, "observed_symptoms");
  // Not filtered for emptiness like the two texts above; categoryKey() puts in "general" only when
  // there is no value.
  q.category = platform::optionalText(object, "category");
  q.status = platform::textOr(object, "status", "open");
  q.riskLevel = platform::textOr(object, "risk_level", "low");
  q.authorId = platform::optionalInt(object, "author_id");
  q.author = KnowledgeAuthor::fromJson(object);
  // Anything but an object leaves farmContext unset, whereas an object with no known keys still
  // gives a context whose fields are all unset.
  if (const json* farm = platform::member(object, "farm_context"); farm && farm->is_object()) {
    q.farmContext = FarmContext{.farmName = platform::optionalText(*farm, "farm_name"),
                                .location = platform::optionalText(*farm, "location"),
                                .status = platform::optionalText(*farm, "status"),
                                .totalArea = platform::optionalAsReceived(*farm, "total_area")};
  }
  q.responseCount = platform::intOr(object, "response_count", 0);
  q.viewCount = platform::intOr(object, "view_count", 0);
  q.createdAt = readCreatedAt(object);
  return q;
}

RelatedQuestion RelatedQuestion::fromJson(const json& object) {
  return RelatedQuestion{.id = platform::optionalInt(object, "id"),
                         .title = platform::textOr(object, "title", ""),
                         .responseCount = platform::intOr(object, "response_count", 0)};
}

std::string KnowledgeResponse::scoreText() const { return std::to_string(wholeNumber(score)) + " pts"; }

std::optional<std::string> KnowledgeResponse::reliabilityText() const {
  // Written as a negated comparison so that NaN, which compares false with everything, also gives
  // no text. A score of 87.4 passes and reads "87% reliable".
  if (!(authorReliabilityScore > 0)) return std::nullopt;
  return std::to_string(wholeNumber(authorReliabilityScore)) + "% reliable";
}

KnowledgeResponse KnowledgeResponse::fromJson(const json& object) {
  KnowledgeResponse r;
  r.id = platform::optionalInt(object, "id");
  r.author = KnowledgeAuthor::fromJson(object);
  r.actionTaken = platform::textOr(object, "action_taken", "");
  r.duration = nonEmptyText(object, "duration");
  r.observedOutcome = platform::textOr(object, "observed_outcome", "");
  // The type is checked before get<bool>(), which would throw on another type; a 1 or the text
  // "true" therefore counts as not accepted.
  const json* accepted = platform::member(object, "is_accepted");
  r.isAccepted = accepted && accepted->is_boolean() && accepted->get<bool>();
  r.score = platform::realOr(object, "score", 0);
  r.authorReliabilityScore = platform::realOr(object, "author_reliability_score", 0);
  r.helpfulCount = platform::intOr(object, "helpful_count", 0);
  r.notHelpfulCount = platform::intOr(object, "not_helpful_count", 0);
  r.createdAt = readCreatedAt(object);
  return r;
}

}  // namespace hub::knowledge

/*
 * Plays the server side of the client book and the bookings for tests, over lists held in memory.
 * serveBooking sets up the CRM's state, registers the handlers on the harness's server and returns
 * the state they share. Each request reads or changes that state directly, so what a test puts
 * there shows in the next answer, and what the app sends can be inspected there. List requests
 * filter first, then cut out a page, then pass the reply to an optional hook.
 */
#include "tests/booking/booking_backend.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace hub::booking::testing {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// The character goes through unsigned char because tolower is undefined for negative values, which
// bytes of UTF-8 text can be.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Expects the search text already in lower case, since only the field is lowered here. A field
// that is missing or null counts as no match.
bool contains(const json& client, const char* key, const std::string& search) {
  const auto it = client.find(key);
  return it != client.end() && it->is_string() && lower(it->get<std::string>()).find(search) != std::string::npos;
}

// The filters given must all hold, while the search needs just one of its three fields. A filter
// that is not in the query lets every client through.
bool matches(const json& client, const RecordedRequest& r) {
  if (auto search = r.queryParam("search")) {
    const std::string s = lower(*search);
    if (!contains(client, "name", s) && !contains(client, "contact_phone", s) && !contains(client, "contact_email", s))
      return false;
  }
  if (auto tag = r.queryParam("tag")) {
    const json tags = client.value("tags", json::array());
    // Unlike the search, a tag must match its whole name, upper and lower case included.
    if (std::none_of(tags.begin(), tags.end(), [&](const json& t) { return t.value("name", "") == *tag; }))
      return false;
  }
  // With stale_days=30 a client at 30 days is kept and one at 29 is dropped; a client without the
  // field counts as 0 days.
  if (auto stale = r.queryParam("stale_days"))
    if (client.value("days_since_contact", 0) < std::stoi(*stale)) return false;
  // Only the exact text "true" filters; with any other value clients are kept whether due or not.
  if (r.queryParam("follow_ups_due") == "true" && !client.value("follow_up_due", false)) return false;
  return true;
}

Reply notFound() { return Reply::json({{"detail", "Client not found"}}, 404); }

// The wall clock of an ISO time: its first 19 characters with a "T" ("2026-03-05T09:30:00").
std::string wallClock(std::string text) {
  if (text.size() > 10 && text[10] == ' ') text[10] = 'T';
  text = text.substr(0, std::min<std::size_t>(19, text.size()));
  // A bare date becomes its midnight, so "2026-03-05" as from_date takes in that whole day, while
  // as to_date it ends the window at 00:00:00 of that day.
  if (text.size() == 10) text += "T00:00:00";
  return text;
}

bool inWindow(const json& booking, const RecordedRequest& r) {
  // A booking without a status compares as null, which equals no text, so any status filter drops
  // it.
  if (auto status = r.queryParam("status"))
    if (booking.value("status", json()) != json(*status)) return false;
  const json at = booking.value("scheduled_at", json());
  // A booking without a time cannot be placed in a window, so it is listed only when neither bound
  // is given.
  if (!at.is_string()) return !r.queryParam("from_date") && !r.queryParam("to_date");
  const std::string when = wallClock(at.get<std::string>());
  // Comparing text gives the order in time because both sides have the same fixed-width form. Both
  // bounds are inclusive.
  if (auto from = r.queryParam("from_date"); from && when < wallClock(*from)) return false;
  if (auto to = r.queryParam("to_date"); to && when > wallClock(*to)) return false;
  return true;
}

}  // namespace

// Points into the list itself, so changes through it are kept. Look the client up again after
// clients are added or removed. Null when no client has the id.
json* BookingBackendState::client(std::int64_t id) {
  for (auto& c : crm->clients)
    if (c.value("id", std::int64_t(-1)) == id) return &c;
  return nullptr;
}

// Keeps an id the booking brings along; otherwise ids count up from nextBookingId, 500 at first.
// The reference holds only until the list next grows or shrinks.
json& BookingBackendState::addBooking(json booking) {
  if (!booking.contains("id")) booking["id"] = nextBookingId++;
  bookings.push_back(std::move(booking));
  return bookings.back();
}

json* BookingBackendState::booking(std::int64_t id) {
  for (auto& b : bookings)
    if (b.value("id", std::int64_t(-1)) == id) return &b;
  return nullptr;
}

namespace {

// Each handler holds its own share of the state, so the state lives as long as the handlers do,
// even if the test lets go of it.
void serveBookings(testsupport::FakeBackend& server, const std::shared_ptr<BookingBackendState>& s) {
  const std::string bookings = "/api/v1/farmers/bookings";
  const auto missing = [] { return Reply::json({{"detail", "Booking not found"}}, 404); };
  server.on("GET", bookings, [s](const RecordedRequest& r) {
    // Page and size are raised to at least 1, so the start index below cannot be negative.
    const int page = std::max(1, std::stoi(r.queryParam("page").value_or("1")));
    const int size = std::max(1, std::stoi(r.queryParam("page_size").value_or("20")));
    std::vector<json> kept;
    for (const auto& b : s->bookings)
      if (inWindow(b, r)) kept.push_back(b);
    json items = json::array();
    // Page 2 of size 20 covers indexes 20 to 39; a page past the end gives an empty list, still
    // with the full total.
    for (std::size_t i = std::size_t((page - 1) * size); i < kept.size() && i < std::size_t(page * size); ++i)
      items.push_back(kept[i]);
    Reply reply = Reply::json({{"items", items}, {"total", kept.size()}});
    // The hook gets the finished reply by reference, so it can alter it before it is returned.
    if (s->onBookingListAnswer) s->onBookingListAnswer(r, reply);
    return reply;
  });
  server.on("POST", bookings, [s](const RecordedRequest& r) { return Reply::json(s->addBooking(r.json())); });
  server.on("GET", bookings + "/:id", [s, missing](const RecordedRequest& r) {
    const json* b = s->booking(std::stoll(r.param("id")));
    return b ? Reply::json(*b) : missing();
  });
  server.on("PUT", bookings + "/:id", [s, missing](const RecordedRequest& r) {
    json* b = s->booking(std::stoll(r.param("id")));
    if (!b) return missing();
    // The body replaces the whole booking, so fields it leaves out are gone. The id is copied out
    // first because the assignment would wipe it, and the stored one wins over any id in the body.
    const json id = (*b)["id"];
    *b = r.json();
    (*b)["id"] = id;
    return Reply::json(*b);
  });
  server.on("DELETE", bookings + "/:id", [s, missing](const RecordedRequest& r) {
    const auto id = std::stoll(r.param("id"));
    // Looked up first, since erasing nothing would pass silently and a repeated delete must answer
    // 404.
    if (!s->booking(id)) return missing();
    std::erase_if(s->bookings, [id](const json& b) { return b.value("id", std::int64_t(-1)) == id; });
    return Reply::withStatus(204);
  });
  server.on("GET", "/api/v1/farmers/farms", [s](const RecordedRequest& r) {
    const int page = std::max(1, std::stoi(r.queryParam("page").value_or("1")));
    const int size = std::max(1, std::stoi(r.queryParam("page_size").value_or("100")));
    json items = json::array();
    for (std::size_t i = std::size_t((page - 1) * size); i < s->farms.size() && i < std::size_t(page * size); ++i)
      items.push_back(s->farms[i]);
    return Reply::json({{"items", items}, {"total", s->farms.size()}});
  });
  const std::string preferences = "/api/v1/farmers/booking-reminder-preferences";
  server.on("GET", preferences, [s](const RecordedRequest&) { return Reply::json(s->reminderPreferences); });
  server.on("PUT", preferences, [s](const RecordedRequest& r) {
    s->reminderPreferences = r.json();
    return Reply::json(s->reminderPreferences);
  });
}

}  // namespace

// The time is set on the tester's clock before that clock is made current, so code asking for the
// time after the switch gets `now`.
void setNow(testsupport::AppHarness& app, const platform::DateTime& now) {
  app.useRealClock();
  app.tester.clock().setNow(engine::TimePoint(engine::Millis(now.millisecondsSinceEpoch())));
  engine::Clock::setCurrent(&app.tester.clock());
}

// The CRM must be served first: it provides the client list that the handlers below reach through
// state->crm. The returned state is the same object the handlers use.
std::shared_ptr<BookingBackendState> serveBooking(testsupport::AppHarness& app) {
  auto state = std::make_shared<BookingBackendState>();
  state->crm = crm::testing::serveCrm(app);
  auto& server = app.server;
  const std::string clients = "/api/v1/farmers/clients";
  auto s = state;
  // Shared by the handlers for a single client; null means the id is unknown, and each of them
  // answers 404 for it.
  auto clientOf = [s](const RecordedRequest& r) { return s->client(std::stoll(r.param("id"))); };

  server.on("GET", clients, [s](const RecordedRequest& r) {
    const auto page = std::stoll(r.queryParam("page").value_or("1"));
    const auto size = std::stoll(r.queryParam("page_size").value_or("20"));
    std::vector<json> found;
    for (const auto& c : s->crm->clients)
      if (matches(c, r)) found.push_back(c);
    json items = json::array();
    for (auto i = std::size_t((page - 1) * size); i < found.size() && i < std::size_t(page * size); ++i)
      items.push_back(found[i]);
    // The total counts the clients that passed the filters, not those on this page, so the app can
    // tell whether more pages follow.
    Reply reply = Reply::json({{"items", items}, {"total", found.size()}});
    if (s->onListAnswer) s->onListAnswer(r, reply);
    return reply;
  });
  server.on("POST", clients, [s](const RecordedRequest& r) {
    json body = r.json();
    json client = body;
    client.erase("tag_names");
    client["tags"] = json::array();
    // The app sends plain names, but the book keeps tags as objects, the form the tag filter
    // reads: ["vip"] is stored as [{"name": "vip"}].
    for (const auto& name : body.value("tag_names", json::array())) client["tags"].push_back({{"name", name}});
    return Reply::json(s->addClient(std::move(client)));
  });
  server.on("POST", clients + "/from-order/:id", [s](const RecordedRequest& r) {
    const auto it = s->orders.find(std::stoll(r.param("id")));
    if (it == s->orders.end()) return Reply::json({{"detail", "Order not found"}}, 404);
    const json& order = it->second;
    // An order with buyer_id 7 gives "Buyer #7". Contact fields the order lacks are stored as
    // null, which the search then passes over.
    return Reply::json(s->addClient({{"name", "Buyer #" + std::to_string(order.value("buyer_id", 0))},
                                     {"contact_phone", order.value("shipping_phone", json())},
                                     {"contact_email", order.value("buyer_email", json())},
                                     {"address", order.value("shipping_address", json())},
                                     {"tags", json::array()}}));
  });
  server.on("GET", clients + "/:id", [clientOf](const RecordedRequest& r) {
    const json* c = clientOf(r);
    return c ? Reply::json(*c) : notFound();
  });
  server.on("PUT", clients + "/:id", [clientOf](const RecordedRequest& r) {
    json* c = clientOf(r);
    if (!c) return notFound();
    const json body = r.json();
    // Merges, unlike the PUT for bookings: keys the body leaves out keep their old value.
    for (const auto& [key, value] : body.items()) (*c)[key] = value;
    return Reply::json(*c);
  });
  server.on("DELETE", clients + "/:id", [s](const RecordedRequest& r) {
    const auto id = std::stoll(r.param("id"));
    if (!s->client(id)) return notFound();
    std::erase_if(s->crm->clients, [id](const json& c) { return c.value("id", std::int64_t(-1)) == id; });
    return Reply::withStatus(204);
  });
  server.on("GET", clients + "/:id/orders", [s, clientOf](const RecordedRequest& r) {
    if (!clientOf(r)) return notFound();
    // A known client without recorded orders gets an empty list, as the lookup creates an empty
    // entry for it.
    return Reply::json(s->clientOrders[std::stoll(r.param("id"))]);
  });
  server.on("GET", "/api/v1/orders/:id", [s](const RecordedRequest& r) {
    const auto it = s->orders.find(std::stoll(r.param("id")));
    return it == s->orders.end() ? Reply::json({{"detail", "Order not found"}}, 404) : Reply::json(it->second);
  });
  serveBookings(server, state);
  return state;
}

}  // namespace hub::booking::testing

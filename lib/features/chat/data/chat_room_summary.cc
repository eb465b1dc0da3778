/*
 * Reads conversation list rows and user search results from JSON, and derives the texts shown for
 * them, such as names, initials and labels. A summary holds a ChatRoomModel read from the same
 * object and asks it for the other party, so the shown name, the fallback id and the search text
 * follow one rule.
 */
#include "features/chat/data/chat_room_summary.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "features/chat/data/chat_wire_values.h"

namespace hub::chat {

using nlohmann::json;

namespace {

bool onlyTrue(const json& object, const char* key) {
  const json* value = wire::present(object, key);
  return value && value->is_boolean() && value->get<bool>();
}

// Works byte by byte; the unsigned char parameter keeps bytes above 127 in the range std::tolower
// accepts. In the "C" locale only A to Z change, so an accented UTF-8 letter stays as it is.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// True for an empty text too, since all_of holds on an empty range.
bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

ChatRoomSummary ChatRoomSummary::fromJson(const json& object) {
  ChatRoomSummary s;
  s.room = ChatRoomModel::fromJson(object);
  s.otherUserIsVerified = onlyTrue(object, "other_user_is_verified");
  s.otherUserRole = wire::text(object, "other_user_role").value_or("");
  s.lastMessagePreview = wire::text(object, "last_message_preview");
  // After this a preview that is set holds at least one character that is not white space.
  if (s.lastMessagePreview && blank(*s.lastMessagePreview)) s.lastMessagePreview.reset();
  s.lastMessageType = wire::text(object, "last_message_type");
  s.lastMessageAt = wire::time(object, "last_message_at");
  s.unreadCount = wire::integer(object, "unread_count").value_or(0);
  return s;
}

std::string ChatRoomSummary::otherName(std::optional<std::int64_t> myUserId) const {
  if (auto name = room.otherParty(myUserId).name) return *name;
  return "User " + std::to_string(room.otherUserId(myUserId));
}

std::string ChatRoomSummary::searchText(std::optional<std::int64_t> myUserId) const {
  // A query can match across the joining space: "Ann Lee" with the preview "See you" gives "ann
  // lee see you", which "lee see" finds.
  return lower(room.otherParty(myUserId).name.value_or("") + " " + lastMessagePreview.value_or(""));
}

bool ChatRoomSummary::matches(const std::string& query, std::optional<std::int64_t> myUserId) const {
  return query.empty() || searchText(myUserId).find(lower(query)) != std::string::npos;
}

ChatUser ChatUser::fromJson(const json& object) {
  ChatUser u;
  u.id = wire::integer(object, "id").value_or(0);
  u.fullName = wire::text(object, "full_name");
  u.role = wire::text(object, "role").value_or("");
  u.email = wire::text(object, "email").value_or("");
  u.phoneNumber = wire::text(object, "phone_number").value_or("");
  u.isVerified = onlyTrue(object, "is_verified");
  u.profileImageUrl = wire::text(object, "profile_image_url");
  // An address sent as "" reads the same as a missing one.
  if (u.profileImageUrl && u.profileImageUrl->empty()) u.profileImageUrl.reset();
  return u;
}

std::string chatInitials(const std::string& name) {
  std::istringstream words(name);
  std::string word, initials;
  int taken = 0;
  // Repeated spaces yield empty words, which are skipped without using up one of the two places: "
  // anna  maria lee" gives "AM".
  while (taken < 2 && std::getline(words, word, ' ')) {
    if (word.empty()) continue;
    // The first character, whole, however many bytes it takes.
    const gunichar first = g_unichar_toupper(g_utf8_get_char_validated(word.c_str(), gssize(word.size())));
    // GLib returns -1 for bytes that are not UTF-8 and -2 for a character cut short; such a word
    // is passed over and the next one gets its turn.
    if (first == gunichar(-1) || first == gunichar(-2)) continue;
    char buffer[8] = {};
    // g_unichar_to_utf8 writes at most 6 bytes and no terminator, so the length it returns decides
    // how much is appended.
    initials.append(buffer, std::size_t(g_unichar_to_utf8(first, buffer)));
    ++taken;
  }
  return initials.empty() ? "?" : initials;
}

std::optional<std::string> messageTypeLabel(const std::optional<std::string>& type) {
  if (!type) return std::nullopt;
  const std::string t = lower(*type);
  if (t == "image") return "Photo";
  if (t == "video") return "Video";
  if (t == "voice_note") return "Voice note";
  if (t == "file") return "Document";
  if (t == "system") return "System message";
  return std::nullopt;
}

std::string roleLabel(const std::string& role) {
  if (role.empty()) return "User";
  std::string label = role;
  label[0] = char(std::toupper(static_cast<unsigned char>(label[0])));
  return label;
}

bool isStaffRole(const std::string& role) { return role == "admin" || role == "super_admin" || role == "moderator"; }

}  // namespace hub::chat

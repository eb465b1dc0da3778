/*
 * Turns JSON answers into collaborations, members and invitations, and supplies the texts and
 * colours shown for them. Fields are read through integerAt and textAt, so an absent one becomes
 * an empty optional or a stated default. Collaboration::fromJson builds its members through
 * CollaborationMember::fromJson and leaves the device's own fields, localId and localSyncStatus,
 * unset.
 */
#include "features/collaboration/data/collaboration.h"

#include <cctype>

#include "core/utils/text.h"
#include "platform/json/json_fields.h"

namespace hub::collaboration {

using nlohmann::json;

namespace {

std::optional<std::int64_t> integerAt(const json& item, const char* key) {
  const json* value = platform::member(item, key);
  return value ? platform::asIntTruncating(*value) : std::nullopt;
}

std::string textAt(const json& item, const char* key, std::string fallback) {
  return platform::optionalAsReceived(item, key).value_or(std::move(fallback));
}

}  // namespace

CollaborationMember CollaborationMember::fromJson(const json& item) {
  CollaborationMember m;
  m.id = integerAt(item, "id");
  m.userId = integerAt(item, "user_id");
  // Kept apart from userId for the strict comparison: the number 12 fills both fields, while the
  // text "12" fills userId alone.
  if (const json* raw = platform::member(item, "user_id"); raw && raw->is_number()) m.userIdNumber = m.userId;
  m.status = textAt(item, "status", "");
  m.fullName = textAt(item, "full_name", "Member");
  // A member whose name really is "Member" looks the same as the default in fullName, so whether a
  // name was sent is recorded separately.
  m.named = platform::optionalAsReceived(item, "full_name").has_value();
  m.role = textAt(item, "role", "member");
  return m;
}

bool CollaborationMember::invited() const { return toLowerCase(status) == "invited"; }

Collaboration Collaboration::fromJson(const json& item) {
  Collaboration c;
  c.id = integerAt(item, "id");
  c.name = textAt(item, "name", "Collaboration");
  c.purpose = textAt(item, "purpose", "");
  c.status = textAt(item, "status", "active");
  c.distributionMode = textAt(item, "distribution_mode", "proportional");
  c.currency = textAt(item, "currency", "MWK");
  if (const json* owner = platform::member(item, "owner_id"); owner && owner->is_number())
    c.ownerId = platform::asIntTruncating(*owner);
  // Entries that are not objects are skipped, so members may be shorter than the list received.
  for (const json& member : platform::arrayAt(item, "members"))
    if (member.is_object()) c.members.push_back(CollaborationMember::fromJson(member));
  return c;
}

// The pointer leads into members: it holds only while this collaboration lives and its members are
// not changed.
const CollaborationMember* Collaboration::memberFor(std::optional<std::int64_t> userId, bool lenient) const {
  if (!userId) return nullptr;
  for (const auto& m : members) {
    const auto& theirs = lenient ? m.userId : m.userIdNumber;
    if (theirs && *theirs == *userId) return &m;
  }
  return nullptr;
}

int Collaboration::acceptedCount() const {
  int count = 0;
  for (const auto& m : members) count += m.accepted() ? 1 : 0;
  return count;
}

// A status outside the three named ones, the empty text included, takes the last colour.
std::uint32_t statusColour(const std::string& status) {
  const std::string s = toLowerCase(status);
  if (s == "active") return 0xFF43A047;
  if (s == "completed") return 0xFF3949AB;
  if (s == "cancelled") return 0xFFC62828;
  return 0xFF78716C;
}

std::string statusLabel(const std::string& status) {
  std::string label = status;
  // An empty status stays empty. The cast to unsigned char is needed because toupper is undefined
  // for negative char values other than EOF.
  if (!label.empty()) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  return label;
}

std::string memberCountText(int count) { return std::to_string(count) + " member" + (count == 1 ? "" : "s"); }

InviteInfo InviteInfo::fromJson(const json& answer) {
  InviteInfo info;
  info.memberId = integerAt(answer, "member_id");
  info.name = textAt(answer, "name", "Collaboration");
  return info;
}

}  // namespace hub::collaboration

#pragma once
// Collaboration and CollaborationMember: a collaboration as the list and the
// detail page read it, from the server's answer or from the device's copy.
// Values are read leniently: a missing key takes its default, integers by
// platform::asIntTruncating, texts through their text form.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::collaboration {

struct CollaborationMember {
  std::optional<std::int64_t> id;  // the membership, which an invitation answer names
  // The member's user id by the integer rule ("12" reads 12), and as the
  // list compares it: only a JSON number counts there.
  std::optional<std::int64_t> userId;
  std::optional<std::int64_t> userIdNumber;
  std::string status;
  std::string fullName = "Member";
  std::string role = "member";
  bool named = false;  // full_name was sent ("Member" stands in otherwise)

  static CollaborationMember fromJson(const nlohmann::json& item);
  // "invited" in any letter case.
  bool invited() const;
  // "accepted" exactly: "Accepted" is not.
  bool accepted() const { return status == "accepted"; }
};

struct Collaboration {
  std::optional<std::int64_t> id;  // the server's; none while it exists only on this device
  std::string name = "Collaboration";
  std::string purpose;
  std::string status = "active";
  std::string distributionMode = "proportional";
  std::string currency = "MWK";
  std::optional<std::int64_t> ownerId;  // a JSON number only: a text owner never matches
  std::vector<CollaborationMember> members;
  // Rows of this device: the local id and the sync state's name.
  std::optional<std::string> localId;
  std::optional<std::string> localSyncStatus;

  static Collaboration fromJson(const nlohmann::json& item);

  // The first member entry of `userId`: by the integer rule (the detail
  // page) or only a numeric user_id (the list).
  const CollaborationMember* memberFor(std::optional<std::int64_t> userId, bool lenient) const;
  bool ownedBy(std::optional<std::int64_t> userId) const { return userId && ownerId && *userId == *ownerId; }
  int acceptedCount() const;
  // A collaboration made here that the server does not have yet.
  bool onlyOnDevice() const { return !id && localId; }
  bool syncFailed() const { return localSyncStatus == "error"; }
};

// The status chip's colour (ARGB), the status compared in any letter case.
std::uint32_t statusColour(const std::string& status);
// The status as its chip shows it: the first letter upper-cased.
std::string statusLabel(const std::string& status);
// "1 member", "0 members", "3 members".
std::string memberCountText(int count);

// The viewer's open invitation, when the collaboration itself is refused.
struct InviteInfo {
  std::optional<std::int64_t> memberId;
  std::string name = "Collaboration";
  static InviteInfo fromJson(const nlohmann::json& answer);
};

}  // namespace hub::collaboration

/*
 * Route paths of the vet screens; the credential page's button pushes the second.
 */
#pragma once

namespace hub::vet {

inline constexpr const char* kVetCredentialLocation = "/profile/vet-credential";
inline constexpr const char* kVetContributionsLocation = "/ai/vet-contributions";

}  // namespace hub::vet

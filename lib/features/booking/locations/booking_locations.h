#pragma once
// The app's locations of the booking pages that other features open.

#include <cstdint>
#include <string>

namespace hub::booking {

inline std::string clientLocation(std::int64_t clientId) { return "/booking/clients/" + std::to_string(clientId); }
inline std::string clientEditLocation(std::int64_t clientId) { return clientLocation(clientId) + "/edit"; }
// The booking form with the client chosen.
inline std::string newBookingLocation(std::int64_t clientId) {
  return "/booking/bookings/new?client_id=" + std::to_string(clientId);
}

}  // namespace hub::booking

#pragma once
// The app's locations of the booking pages that other features open.

#include <cstdint>
#include <string>

namespace hub::booking {

inline std::string clientLocation(std::int64_t clientId) { return "/booking/clients/" + std::to_string(clientId); }
inline std::string clientEditLocation(std::int64_t clientId) { return clientLocation(clientId) + "/edit"; }
inline std::string bookingLocation(std::int64_t bookingId) { return "/booking/bookings/" + std::to_string(bookingId); }
inline std::string bookingEditLocation(std::int64_t bookingId) { return bookingLocation(bookingId) + "/edit"; }
// The booking form with the client chosen.
inline std::string newBookingLocation(std::int64_t clientId) {
  return "/booking/bookings/new?client_id=" + std::to_string(clientId);
}

}  // namespace hub::booking

#pragma once
// The app's locations of one lead: by its server id ("/crm/leads/<id>"), or
// by its local id while it has none ("/crm/leads/local/<uuid>", which the
// route refuses unless it is a local id).

#include <cstdint>
#include <string>
#include <string_view>

namespace hub::crm_leads {

inline std::string leadLocation(std::int64_t leadId) { return "/crm/leads/" + std::to_string(leadId); }
inline std::string leadEditLocation(std::int64_t leadId) { return leadLocation(leadId) + "/edit"; }
inline std::string localLeadLocation(std::string_view localId) { return "/crm/leads/local/" + std::string(localId); }
inline std::string localLeadEditLocation(std::string_view localId) { return localLeadLocation(localId) + "/edit"; }

}  // namespace hub::crm_leads

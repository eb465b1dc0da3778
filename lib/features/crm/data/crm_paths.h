#pragma once
// The back end's CRM paths, built in one place from integer ids so that no
// text (a local id, a value from an answer) ever becomes part of a path.

#include <cstdint>
#include <string>
#include <string_view>

namespace hub::crm::crm_paths {

// "/crm/<collection>" ("leads", "clients", "tags", ...).
inline std::string collection(std::string_view name) { return "/crm/" + std::string(name); }

// "/crm/<collection>/<id>".
inline std::string item(std::string_view name, std::int64_t id) { return collection(name) + "/" + std::to_string(id); }

// "/crm/<collection>/<id>/<child>" ("activities", "stage-history", ...).
inline std::string child(std::string_view name, std::int64_t id, std::string_view childName) {
  return item(name, id) + "/" + std::string(childName);
}

// "/crm/<collection>/<id>/<child>/<childId>".
inline std::string childItem(std::string_view name, std::int64_t id, std::string_view childName, std::int64_t childId) {
  return child(name, id, childName) + "/" + std::to_string(childId);
}

inline std::string leads() { return collection("leads"); }
inline std::string lead(std::int64_t leadId) { return item("leads", leadId); }

}  // namespace hub::crm::crm_paths

// Appends the decimal id to the path: 7 gives "/crm/leads/7".
std::string lead(long id) { return "/crm/leads/" + std::to_string(id); }

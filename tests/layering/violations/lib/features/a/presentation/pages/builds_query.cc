std::string fromOrder(const std::string& order) { return "/crm/leads/new?from_order=" + order; }  // "/farms/" + id
// Pushes "/farms/<farm>" + `rest`.
std::string score(const std::string& s) { return "Quality: " + s + "/5"; }

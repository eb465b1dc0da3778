// Appends a fixed segment: "/farms/4" becomes "/farms/4/edit".
std::string edit(const std::string& base) { return base + "/edit"; }

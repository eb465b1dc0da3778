// Queries the farms table by name, with an empty second argument.
auto farms = db.query("farms", {});

// A default-constructed JSON value, so it holds null until assigned.
nlohmann::json payloadAsSent;

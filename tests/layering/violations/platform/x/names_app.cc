// Defines one global string constant holding a reverse-domain identifier.
const char* id = "com.quorvel.hub";

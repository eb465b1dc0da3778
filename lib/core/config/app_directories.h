#pragma once
// The application's name on disk and the environment variables that move
// its directories (tests point them at scratch folders):
//   QH_DOCUMENTS_DIR, QH_APP_SUPPORT_DIR, QH_DATABASE_DIR, QH_CONFIG_DIR.

namespace hub {

inline constexpr const char* kApplicationId = "com.quorvel.hub";

// Hands them to platform/dirs; start-up calls it before anything reads the
// preferences or opens the database, and so does every test fixture that
// reaches them.
void useAppDirectories();

}  // namespace hub

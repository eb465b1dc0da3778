#pragma once
// What the vet page tests share: the app over the vet back end with the
// signed-in user's vet flags, and a file chooser that answers with a photo
// written to the scratch folder.

#include <glib.h>

#include <string>

#include "engine/embed/messenger.h"
#include "tests/vet/vet_backend.h"

namespace hub::vet::testing {

// A small file in the scratch folder, for the chooser to answer with.
inline std::string scratchPhoto(const std::string& name, const std::string& bytes = "\x89PNG-licence") {
  const char* tmp = g_getenv("QH_TEST_TMP");
  const std::string dir = std::string(tmp ? tmp : g_get_tmp_dir()) + "/picked";
  g_mkdir_with_parents(dir.c_str(), 0755);
  const std::string path = dir + "/" + name;
  g_file_set_contents(path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
  return path;
}

struct VetApp {
  AdminApp app;
  VetBackend backend{app};
  // The file chooser's "open" answers `chosen` (empty: cancelled).
  std::string chosen;
  int chooserOpens = 0;
  engine::Messenger::ScopedHandler chooser{
      "quorvel_hub/file_selector", [this](engine::MethodCall call) -> engine::Task<nlohmann::json> {
        if (call.method != "open") co_return nlohmann::json();
        ++chooserOpens;
        co_return chosen.empty() ? nlohmann::json() : nlohmann::json::array({chosen});
      }};

  explicit VetApp(bool certified = false, bool optedIn = false, std::string role = "farmer") : app(role) {
    setVet(certified, optedIn);
  }
  // The flags on both sides: the signed-in user and the back end's record.
  void setVet(bool certified, bool optedIn) {
    {
      std::lock_guard lock(backend.mutex);
      backend.certified = certified;
      backend.optedIn = optedIn;
    }
    app.signIn(UserModel{.id = 1,
                         .fullName = "Test User",
                         .role = "farmer",
                         .isCertifiedVet = certified,
                         .vetContributionOptIn = optedIn});
  }
  std::size_t posts(const std::string& path) { return app.server.requestsTo("POST", "/api/v1" + path).size(); }
};

}  // namespace hub::vet::testing

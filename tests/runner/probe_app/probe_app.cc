// Entry point of the stand-in application library used by the runner tests.

#include <gtk/gtk.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/embed/app_entry.h"
#include "engine/embed/view_host.h"

QH_APP_ENTRY {
  nlohmann::json args = nlohmann::json::array();
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  if (const char* out = g_getenv("QH_PROBE_ARGS_FILE")) std::ofstream(out) << args.dump();
  engine::setViewContent(engine::activeView(), gtk_label_new("probe"));
}

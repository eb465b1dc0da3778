// The application's entry point, run by the engine with the entry-point
// arguments (which only developer builds read: a developer page's path).

#include "app/app_start_up.h"
#include "app/launch_arguments.h"
#include "engine/embed/app_entry.h"
#include "engine/gtk/gtk_host.h"

QH_APP_ENTRY {
  hub::setLaunchArguments(argc, argv);  // read only by developer builds
  // The start-up awaits its steps on the main loop and mounts the root
  // object into the view when they are done; a failure reaches the engine's
  // uncaught-error log.
  engine::detach(hub::runStartUp([](engine::Node root) { engine::runApp(std::move(root)); }));
}

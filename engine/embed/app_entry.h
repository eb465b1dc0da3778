#pragma once
// The one symbol the engine looks up in the application library and runs
// with the entry-point arguments (the command line without the program name).

#define QH_APP_ENTRY_SYMBOL "qh_app_entry"

extern "C" {
typedef void (*QhAppEntryFn)(int argc, char** argv);
}

namespace engine {
// The entry point linked into the program (the shipped program is one image
// with the application), unless QH_BUNDLE_DIR names a bundle with an
// application library of its own (the runner tests' stand-in); null then, and
// in programs without the application: they load <bundle>/lib/libhubapp.so.
QhAppEntryFn linkedAppEntry();
}  // namespace engine

// Defines the application's entry point: QH_APP_ENTRY { ... }
#define QH_APP_ENTRY extern "C" __attribute__((visibility("default"))) void qh_app_entry(int argc, char** argv)

#pragma once
// The one symbol the engine looks up in the application library and runs
// with the entry-point arguments (the command line without the program name).

#define QH_APP_ENTRY_SYMBOL "qh_app_entry"

extern "C" {
typedef void (*QhAppEntryFn)(int argc, char** argv);
}

// Defines the application's entry point: QH_APP_ENTRY { ... }
#define QH_APP_ENTRY extern "C" __attribute__((visibility("default"))) void qh_app_entry(int argc, char** argv)

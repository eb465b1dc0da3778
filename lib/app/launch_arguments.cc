/*
 * Keeps one process-wide list of launch arguments, replaced whole by each set.
 */
#include "app/launch_arguments.h"

namespace hub {
namespace {

std::vector<std::string>& stored() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

void setLaunchArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  // Copying starts at index 0, so the caller must step past the program name; a null argv gives an
  // empty list.
  for (int i = 0; i < argc && argv && argv[i]; ++i) arguments.emplace_back(argv[i]);
  setLaunchArguments(std::move(arguments));
}

void setLaunchArguments(std::vector<std::string> arguments) { stored() = std::move(arguments); }

const std::vector<std::string>& launchArguments() { return stored(); }

}  // namespace hub

#pragma once
// The entry-point arguments the program was started with (the command line
// without the program name), kept for the root object. Only developer builds
// read them: a developer page named by its path as the first argument
// (developer_screens.h).

#include <string>
#include <vector>

namespace hub {

void setLaunchArguments(int argc, char** argv);
void setLaunchArguments(std::vector<std::string> arguments);
const std::vector<std::string>& launchArguments();

}  // namespace hub

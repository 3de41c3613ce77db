// The framework's process entry: records the launch parameters, runs the application
// object's start-up and message loop, and returns the program's exit code.
#pragma once

int AfxWinMain(int argc, char** argv);

#pragma once

namespace lanshan::gui {

// The whole program: single instance, splash, main window, message loop.
// Returns the process exit code.
int RunProgram(int argc, char** argv);

} // namespace lanshan::gui

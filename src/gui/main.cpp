// lanshan-news: the desktop program.
#include "gui/app/program_entry.h"

int main(int argc, char** argv) {
  return lanshan::gui::RunProgram(argc, argv);
}

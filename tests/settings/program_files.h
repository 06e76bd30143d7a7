#pragma once
// Test programs, a plain file, a folder and shortcut files in a fresh folder.

#include "temp_dir.h"

#include <filesystem>
#include <fstream>
#include <string>

// A folder holding programs, a plain file, a folder, shortcuts.
class ProgramFiles {
public:
  ProgramFiles() {
    Write("trade", "#!/bin/sh\n", true);
    Write("TRADE.EXE", "#!/bin/sh\n", true);
    Write("browser", "#!/bin/sh\n", true);
    Write("notes.exe", "plain text\n", false);
    std::filesystem::create_directories(dir_.File("folder"));
    Write("trade.desktop", "[Desktop Entry]\nName=T\nExec=\"" + Path("trade") + "\" %U\n", false);
    Write("Trade.DESKTOP", "[Desktop Entry]\nExec=" + Path("browser") + " --new\n", false);
    Write("broken.desktop", "[Desktop Entry]\nName=no program\n", false);
    Write("broken.LNK", "not a shell link", false);
  }

  std::string Path(const std::string& name) const { return name.empty() ? "" : dir_.File(name); }

  // "@name" stands for the file of that name in the folder; other text is taken as it is.
  std::string Expand(const std::string& text) const {
    return !text.empty() && text.front() == '@' ? Path(text.substr(1)) : text;
  }

private:
  void Write(const std::string& name, const std::string& text, bool executable) {
    std::ofstream(dir_.File(name), std::ios::binary) << text;
    std::filesystem::permissions(dir_.File(name),
                                 executable ? std::filesystem::perms(0755) : std::filesystem::perms(0644));
  }
  TempDir dir_;
};

#pragma once
// Which folder the programs keep news.mdb, news.ini and image/ in.

#include <string>

namespace lanshan::settings {

// What the choice is made from. ReadProgramFolderFacts gathers them from the
// environment and the disk; tests give them directly.
struct ProgramFolderFacts {
  std::string lanshanHome;      // $LANSHAN_HOME, empty when unset
  std::string executableFolder; // the folder of the running program
  bool executableFolderHasDatabase = false;
  bool executableFolderWritable = false;
  bool executableFolderInstalled = false; // share/lanshan-news lies beside it
  std::string xdgDataHome;                // $XDG_DATA_HOME, empty when unset
  std::string home;                       // $HOME, empty when unset
};

enum class ProgramFolderKind {
  Named,    // $LANSHAN_HOME
  Portable, // the executable's own folder
  UserData, // the user's data folder
};

struct ProgramFolderChoice {
  std::string appDir; // with a trailing '/'; empty when no folder could be chosen
  ProgramFolderKind kind = ProgramFolderKind::Named;
  std::string error; // why no folder could be chosen
};

// $LANSHAN_HOME when set; else the executable's folder when it holds a
// news.mdb, or is writable and not an installation (root or a prefix in the
// user's home can write an installed bin/, which is still no portable copy);
// else $XDG_DATA_HOME/lanshan-news (an unset or relative value means
// ~/.local/share). With neither it nor $HOME there is no folder.
ProgramFolderChoice DecideProgramFolder(const ProgramFolderFacts& facts);

// The folder of the running executable, without a trailing separator; empty
// when the system does not tell.
std::string ExecutableFolder();

// The facts of this process for an executable in `executableFolder`.
ProgramFolderFacts ReadProgramFolderFacts(const std::string& executableFolder);

// DecideProgramFolder on the facts of this process.
ProgramFolderChoice ChooseProgramFolder();

} // namespace lanshan::settings

// lanshan-cli: the headless companion of lanshan-news on the same core.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void PrintUsage() {
  std::fputs("usage:\n"
             "  lanshan-cli init DIR            create DIR/news.mdb, image/ and news.ini\n"
             "  lanshan-cli upgrade FILE        bring a database up to the current layout\n"
             "  lanshan-cli page DIR portal     build image/news.htm and print its path\n",
             stderr);
}

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintUsage();
    return 2;
  }
  PrintUsage();
  return 2;
}

// velvetcue: the game's entry point.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--version")) { std::printf("velvetcue " VC_VERSION "\n"); return 0; }
  std::printf("velvetcue: nothing to show yet\n");
  return 0;
}

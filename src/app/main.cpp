// herofield: the game client's entry point.
#include "app/cli.h"

int main(int argc, char** argv) { return app::RunCommandLine(argc, argv); }

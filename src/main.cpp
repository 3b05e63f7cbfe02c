// lumivale: parses flags, builds the host and runs the game.
#include <cstdio>

int main(int argc, char** argv) {
    std::puts("Lumivale");
    return 0;
}

// Every harness starts with the game's log quiet, so a run spends its time reading input, not
// writing a line for each refused one.
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

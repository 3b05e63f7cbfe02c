#pragma once
// Whether the pixel passes may run their 256-bit (AVX2) loops: the processor has them (asked
// once; the build itself targets plain x86-64) and no test has turned them off to check the
// 128-bit loops other processors run. One switch for every pass, so such a test checks them all.
namespace platform::sdl {

bool WideLoopsUsable();
void AllowWideLoops(bool allowed);

}  // namespace platform::sdl

#pragma once
// Keyboard keys, independent of the backend. Printable keys use their lower-case ASCII code.
namespace engine {

enum class Key : int {
    Unknown = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = ' ',
    Num0 = '0', Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    F1 = 1001, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Left = 1101, Right, Up, Down,
    LeftShift = 1201, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
};

}  // namespace engine

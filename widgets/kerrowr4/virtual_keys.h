#pragma once
// The Windows virtual-key code of a Qt key event, for the key map of
// Memo1KeyDown (kerrowr4::vk). Letters give their capital's code whatever
// Shift or Ctrl say; the numeric pad's plus and minus keep their own codes
// (107, 109) apart from the main keyboard's plus/equals and minus keys
// (187, 189).
class QKeyEvent;

namespace kerrowr4::ui {

// 0 for a key the map has no code for.
int VirtualKeyOf(int qtKey, bool keypad);
int VirtualKeyOf(const QKeyEvent& event);

}  // namespace kerrowr4::ui

#include "virtual_keys.h"

#include <QKeyEvent>

#include "brd_viewer_core.h"

namespace kerrowr4::ui {

namespace vk = kerrowr4::vk;

int VirtualKeyOf(int qtKey, bool keypad) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9 && !keypad) return '0' + (qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vk::Enter;
    case Qt::Key_Escape:
      return vk::Escape;
    case Qt::Key_Space:
      return vk::Space;
    case Qt::Key_Home:
      return vk::Home;
    case Qt::Key_Left:
      return vk::Left;
    case Qt::Key_Up:
      return vk::Up;
    case Qt::Key_Right:
      return vk::Right;
    case Qt::Key_Down:
      return vk::Down;
    case Qt::Key_Delete:
      return vk::Delete;
    case Qt::Key_Plus:
      return keypad ? vk::NumpadPlus : vk::Plus;
    case Qt::Key_Equal:
      return vk::Plus;
    case Qt::Key_Minus:
      return keypad ? vk::NumpadMinus : vk::Minus;
    case Qt::Key_Underscore:
      return vk::Minus;
    default:
      return 0;
  }
}

int VirtualKeyOf(const QKeyEvent& event) {
  return VirtualKeyOf(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

}  // namespace kerrowr4::ui

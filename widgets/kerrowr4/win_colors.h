#pragma once
// The standard 16-colour names the older viewer's forms are designed with,
// as Qt colours for the widgets (the board picture itself uses the
// platform canvas and its Windows RGB values).
#include <QColor>

namespace kerrowr4::ui::vcl {

inline const QColor clBlack{0x00, 0x00, 0x00};
inline const QColor clWhite{0xFF, 0xFF, 0xFF};
inline const QColor clRed{0xFF, 0x00, 0x00};
inline const QColor clAqua{0x00, 0xFF, 0xFF};
inline const QColor clTeal{0x00, 0x80, 0x80};
inline const QColor clOlive{0x80, 0x80, 0x00};
inline const QColor clFuchsia{0xFF, 0x00, 0xFF};

}  // namespace kerrowr4::ui::vcl

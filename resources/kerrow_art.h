#pragma once
// The pictures of Kerrow and KerrowR4 (see resources/README.md for every path).

#include <QIcon>
#include <QString>

// Registers the resource of the static kerrow_art library. Call once, after
// the QApplication exists and before any ":/kerrow/..." or ":/kerrowr4/..."
// path is used. Calling it again does no harm.
void InitKerrowArt();

// An icon from a resource path without extension, for example
// ArtIcon(":/kerrow/icons/open"). It holds the SVG when Qt can draw SVG (sharp
// at every scale) and always the PNG renderings at 18 and 36 pixels
// (":/kerrow/icons/open.png" and "open@2x.png"), so a missing SVG plugin still
// leaves a picture. Window icons (":/kerrow/kerrow", ":/kerrowr4/kerrowr4")
// take their PNGs at 16 to 256 pixels instead.
QIcon ArtIcon(const QString& base);

// The window icons of the two programs.
QIcon KerrowWindowIcon();
QIcon KerrowR4WindowIcon();

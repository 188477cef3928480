#pragma once
// The palette of an area whose design fixes its background colour: colours that read on that background
// whatever the desktop's colour scheme.

#include <QColor>
#include <QPalette>

namespace Ovelund {

// The contrast ratio of two colours as WCAG 2 defines it, from 1 (the same) to 21 (black and white); alpha
// is ignored.
double ContrastRatio(const QColor& first, const QColor& second);

// The smallest contrast ratio at which normal text reads (WCAG 2, level AA).
inline constexpr double kReadableContrast = 4.5;

// The application's palette with `background` as its window colour when the application's window text reads
// on it; otherwise the palette's text, surface and bevel colours in every group derived from `background`,
// with black or white text, whichever reads better. A derived palette keeps the application's highlight, and
// its highlighted text and links where they read. The roles this sets are the resolve mask of the result.
QPalette PaletteForBackground(const QColor& background, const QPalette& application);

} // namespace Ovelund

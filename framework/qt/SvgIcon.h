#pragma once

#include "framework/core/String.h"

#include <QIcon>

namespace Ovelund {

// The toolkit's icon of an SVG image, drawn at the usual icon sizes from 16 to 128 pixels; a null icon when
// the text is no image the toolkit can draw.
QIcon IconFromSvg(const String& svg);

} // namespace Ovelund

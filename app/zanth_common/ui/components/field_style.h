#pragma once

#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/ui/theme/zanth_theme.h"

namespace zanth {

enum class FieldOutline {
    themed, // 0xFFD8D8D8 in the light theme, the dark side in the dark one
    light,  // 0xFFD8D8D8 in both
};

// The text fields' shared look: the outline, the theme's background as fill, the large body
// text, the grey read-only fill and text, and the small font of the helper line.
OutlinedFieldStyle textFieldStyle(const ZanthTheme& theme, FieldOutline outline = FieldOutline::themed);

// Top and bottom padding that make a box of the given height around the editor, which sits in
// its middle; left and right as given.
QMargins centredPadding(const QWidget* editor, int boxHeight, int left, int right);

} // namespace zanth

#pragma once

#include <QImage>

namespace zanth {

// Blurs an 8-bit alpha mask in place with three box passes a way, which come within a few levels of
// a Gaussian of the sigma (device pixels) and cost the same for any sigma: a shadow of a large card
// or a wide blur is built within a frame. Outside the mask counts as transparent.
void boxBlurAlpha(QImage& mask, double sigma);

} // namespace zanth

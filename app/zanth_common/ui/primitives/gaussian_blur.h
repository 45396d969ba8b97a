#pragma once

#include <QImage>

namespace zanth {

// A Gaussian blur whose sigma is the standard deviation in pixels (within 5 %), edges clamped.
// Sigmas from 5 up blur a copy reduced to a sigma of 2.5 px or more, so that a window-sized
// backdrop blurs within a frame. Sigma 0 or less gives the image unchanged. The result is
// premultiplied ARGB32 of the image's size.
QImage gaussianBlur(const QImage& image, double sigma);

// The same without the reduced copy: exact, and slow for sigmas above a few pixels.
QImage gaussianBlurExact(const QImage& image, double sigma);

} // namespace zanth

#pragma once

#include "zanth_messenger/models/messenger_file.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace zanth {

// Decoding stops above this many megabytes of image memory: such a picture gives no image.
inline constexpr int kImageAllocationLimitMb = 256;

// A photo as it is uploaded: read by the reader its name's extension chooses, a 4x3 BlurHash of a
// copy 120 pixels wide, the longer side at most maxSide, written again in that same format. None
// when the bytes are no valid file of that format, decoding needs more memory than the limit, or
// the format has no writer (WebP; PSD, EXR and PVR are not even read).
std::optional<messenger::MessengerImageFile> prepareImage(const QByteArray& bytes, const QString& name,
                                                          int maxSide = 1600,
                                                          int allocationLimitMb = kImageAllocationLimitMb);

// The same on a worker thread of its own; the UI thread only waits for the one answer.
QCoro::Task<std::optional<messenger::MessengerImageFile>> prepareImageOnWorker(QByteArray bytes,
                                                                               QString name);

} // namespace zanth

#pragma once

#include <QString>
#include <QStringList>

namespace zanth::messenger::voip {

// The media types of an SDP text's media sections ("audio", "video", ...), in order; throws
// std::runtime_error when the text is no SDP.
QStringList sdpMediaTypes(const QString& sdp);

} // namespace zanth::messenger::voip

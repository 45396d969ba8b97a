/*
 * Lists the media types of an SDP text by running it through GStreamer's SDP parser. An empty
 * text, a failed parse, or a missing version line, origin or session id throws, so a returned list
 * comes from a text that passed all of these. A text without media sections gives an empty list.
 */
#include "sdp_media.h"

#include <gst/sdp/sdp.h>

#include <memory>
#include <stdexcept>

namespace zanth::messenger::voip {

QStringList sdpMediaTypes(const QString& sdp) {
    if (sdp.trimmed().isEmpty())
        throw std::runtime_error("the SDP is empty");
    GstSDPMessage* raw = nullptr;
    if (gst_sdp_message_new(&raw) != GST_SDP_OK)
        throw std::runtime_error("the SDP parser cannot start");
    // Takes ownership before the checks below, so the throws after this point free the message
    // too.
    const std::unique_ptr<GstSDPMessage, decltype(&gst_sdp_message_free)> message(raw, &gst_sdp_message_free);
    const QByteArray bytes = sdp.toUtf8();
    if (gst_sdp_message_parse_buffer(reinterpret_cast<const guint8*>(bytes.constData()), guint(bytes.size()),
                                     message.get()) != GST_SDP_OK)
        throw std::runtime_error("the text is no SDP");
    // The parser takes any text; an offer has a version line and an origin.
    if (!gst_sdp_message_get_version(message.get()) || !gst_sdp_message_get_origin(message.get()) ||
        !gst_sdp_message_get_origin(message.get())->sess_id)
        throw std::runtime_error("the text is no SDP");
    QStringList types;
    const guint count = gst_sdp_message_medias_len(message.get());
    for (guint i = 0; i < count; ++i) {
        const GstSDPMedia* media = gst_sdp_message_get_media(message.get(), i);
        if (const gchar* type = gst_sdp_media_get_media(media))
            types << QString::fromUtf8(type);
    }
    return types;
}

} // namespace zanth::messenger::voip

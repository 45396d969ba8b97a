// The homeserver's media repository: POST /_matrix/media/{v3,r0}/upload?filename= (token needed;
// the body's bytes with their Content-Type; 413 M_TOO_LARGE over the configured "max_upload_size")
// answers {"content_uri": "mxc://server/id"}; GET .../download/{serverName}/{mediaId}[/{fileName}]
// and .../thumbnail/... answer the bytes without a token (also under /_matrix/client/v1/media with
// one); GET .../config (and /_matrix/client/v1/media/config) answers {"m.upload.size"}.
#include "endpoint_module.h"
#include "homeserver.h"
#include "stand.h"

namespace teststand {

namespace {

using namespace homeserver;

// Serves both the download and the thumbnail routes, so a thumbnail request gets the stored bytes
// at their full size.
Reply download(Call& call) {
    const Media* media = call.world.findMedia(call.param("serverName"), call.param("mediaId"));
    if (!media)
        throw MatrixError(404, "M_NOT_FOUND", "Not found");
    // Upload fills in a default type only when the Content-Type header is absent, so an empty
    // stored type is still possible and is replaced here.
    Reply reply = Reply::text(200, media->bytes,
                              media->contentType.empty() ? "application/octet-stream" : media->contentType);
    // A file name in the path wins over the one given at upload; with neither, the
    // Content-Disposition header is left out.
    const std::string name = call.param("fileName").empty() ? media->fileName : call.param("fileName");
    if (!name.empty())
        reply.setHeader("Content-Disposition", "inline; filename=\"" + name + "\"");
    return reply;
}

void registerRoutes(Stand& stand) {
    Homeserver& server = Homeserver::of(stand);
    // Declaring prefix as std::string converts each literal, so that prefix + "/upload" joins
    // text; two char pointers could not be added.
    for (const std::string prefix : {"/_matrix/media/v3", "/_matrix/media/r0"}) {
        server.route("POST", prefix + "/upload", [](Call& call) {
            // Read from the config at each request. The fallback is 50 * 1024 * 1024 = 52428800
            // bytes, and a body of exactly the limit is still accepted. Both config routes repeat
            // this fallback, so the three must change together or clients are told a limit that
            // upload does not apply.
            const std::int64_t limit =
                integerAt(call.world.config(), "max_upload_size").value_or(50 * 1024 * 1024);
            if (static_cast<std::int64_t>(call.request.body.size()) > limit)
                throw MatrixError(413, "M_TOO_LARGE", "the file is larger than the server takes");
            Media media;
            media.bytes = call.request.body;
            media.contentType = call.request.header("Content-Type").value_or("application/octet-stream");
            media.fileName = call.request.queryItem("filename").value_or("");
            return ok(object{{"content_uri", call.world.storeMedia(std::move(media))}});
        });
        for (const char* kind : {"/download", "/thumbnail"}) {
            // Access::Public lets these older paths answer without a token; the client/v1
            // registrations below leave that argument out.
            server.route("GET", prefix + kind + "/{serverName}/{mediaId}", &download,
                         Homeserver::Access::Public);
            server.route("GET", prefix + kind + "/{serverName}/{mediaId}/{fileName}", &download,
                         Homeserver::Access::Public);
        }
        server.route("GET", prefix + "/config", [](Call& call) {
            return ok(object{{"m.upload.size",
                              integerAt(call.world.config(), "max_upload_size").value_or(50 * 1024 * 1024)}});
        });
    }
    server.route("GET", "/_matrix/client/v1/media/config", [](Call& call) {
        return ok(object{
            {"m.upload.size", integerAt(call.world.config(), "max_upload_size").value_or(50 * 1024 * 1024)}});
    });
    for (const char* kind : {"/download", "/thumbnail"}) {
        server.route("GET", std::string("/_matrix/client/v1/media") + kind + "/{serverName}/{mediaId}",
                     &download);
        server.route("GET",
                     std::string("/_matrix/client/v1/media") + kind + "/{serverName}/{mediaId}/{fileName}",
                     &download);
    }
}

// Constructed during static initialisation, handing over the module name and the function that
// adds the routes; nothing else in this file refers to registerRoutes.
const EndpointModule module("homeserver_media", &registerRoutes);

} // namespace

} // namespace teststand

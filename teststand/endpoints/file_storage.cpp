// The file-storage service: multipart uploads, deletion and reading of stored files.
//
// | route | reply |
// |---|---|
// | `POST /storage/api/v1/uploadFile` (bearer), multipart/form-data with a `file` part | 200, the stored file
// as a bare object: `id`, `systemId`, `userLogin`, `objType`, `objId` (a number when the field is one),
// `filename`, `fileType` (the extension), `size`, `fileStatus` "TEMP"; a file holding the EICAR test text is
// refused with `size` -1 and `fileStatus` "REJECT" and not kept | | a body that is no multipart form, or has
// no `file` part | 400 `{"error": reason}` | | `DELETE /storage/api/v1/deleteFile/{id}` (bearer) | 200
// `{"success": true}`; 404 for an unknown id | | `GET /storage/api/v1/getFile/{id}` (also `.../{id}/`) | the
// file's bytes with a type by its extension; with `?preview=true` its reduced picture when it has one (at most
// 600 px a side); 404 for an unknown id | | `GET /storage/api/v1/getFile/lumo-cms/offers/{name}` | the
// picture of an offers' section (cards, premium, mortgage, contribution, credit); 404 for another name
// and for the folder itself | | `GET /storage/api/v1/getFile/lumo-cms/health/{name}` | the picture of a
// health office (medcabinet, psycho); 404 for another name and for the folder itself |
//
// Boundaries are accepted quoted (`boundary="x"`, as Qt writes them) or bare. Fixtures:
// `fixtures/file-storage/files.json`, `{"nextId": n, "files": [{"id", "filename", "text", "base64" or "path" (a file under the fixtures),
// "previewPath"?, ...}]}` (the pictures of the employees' badges and of the news and stories among them).
//
// | control route | answer |
// |---|---|
// | `GET /_stand/file-storage/uploads` | every upload received since the reset, in order: `{"fields":
// [{"name", "value"} or {"name", "filename", "contentType", "size"}], "id"}` (`id` null when refused) | |
// `GET /_stand/file-storage/files` | the kept files without their bytes: `[{"id", "filename", "size", "systemId"}]` |
// `PUT /_stand/file-storage/fail-next` `{"filename"}` | 204; that file's next upload is answered 502 with
// an HTML page, as a proxy in front of the storage answers, and is neither kept nor logged |
//
// A points report's file (`objType` "completedTask") is refused with 400 when it is no jpg, jpeg, png or
// pdf, holds more than 5 MB, or would be the sixth kept for its `objId`.
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teststand {

namespace {

constexpr std::string_view kEicar = "EICAR-STANDARD-ANTIVIRUS-TEST-FILE";

struct FormPart {
    std::string name;
    std::optional<std::string> filename;
    std::string contentType;
    std::string body;
};

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The parameters after the first ";" of a header value: name (lower case) and value, quotes and
// backslash escapes of quoted values removed.
std::vector<std::pair<std::string, std::string>> headerParameters(std::string_view value) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t at = value.find(';');
    while (at != std::string_view::npos && at < value.size()) {
        ++at;
        while (at < value.size() && (value[at] == ' ' || value[at] == '\t'))
            ++at;
        const std::size_t eq = value.find('=', at);
        if (eq == std::string_view::npos)
            break;
        std::string name(trim(value.substr(at, eq - at)));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::size_t pos = eq + 1;
        std::string text;
        if (pos < value.size() && value[pos] == '"') {
            ++pos;
            while (pos < value.size() && value[pos] != '"') {
                if (value[pos] == '\\' && pos + 1 < value.size())
                    ++pos;
                text += value[pos++];
            }
            at = value.find(';', pos);
        } else {
            const std::size_t end = value.find(';', pos);
            text = std::string(trim(value.substr(pos, end == std::string_view::npos ? end : end - pos)));
            at = end;
        }
        out.emplace_back(std::move(name), std::move(text));
    }
    return out;
}

std::optional<std::string> parameter(std::string_view headerValue, std::string_view name) {
    for (auto& [key, value] : headerParameters(headerValue)) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// multipart/form-data as RFC 7578 has it; nothing on any malformation, with the reason.
std::optional<std::vector<FormPart>> parseMultipart(const Request& request, std::string& error) {
    const std::optional<std::string> type = request.header("content-type");
    if (!type || !startsWithIgnoreCase(trim(*type), "multipart/form-data")) {
        error = "the body must be multipart/form-data";
        return std::nullopt;
    }
    const std::optional<std::string> boundary = parameter(*type, "boundary");
    if (!boundary || boundary->empty() || boundary->size() > 70) {
        error = "the Content-Type has no usable boundary";
        return std::nullopt;
    }
    const std::string delimiter = "--" + *boundary;
    const std::string_view body = request.body;

    std::size_t at = body.find(delimiter);
    if (at == std::string_view::npos) {
        error = "the body has no boundary line";
        return std::nullopt;
    }
    std::vector<FormPart> parts;
    for (;;) {
        at += delimiter.size();
        if (body.substr(at, 2) == "--")
            return parts;
        // Linear white space may follow a delimiter before its line break.
        while (at < body.size() && (body[at] == ' ' || body[at] == '\t'))
            ++at;
        if (body.substr(at, 2) != "\r\n") {
            error = "a boundary line does not end in CRLF";
            return std::nullopt;
        }
        at += 2;
        const std::size_t headEnd = body.find("\r\n\r\n", at);
        if (headEnd == std::string_view::npos) {
            error = "a part's headers do not end";
            return std::nullopt;
        }
        FormPart part;
        std::optional<std::string> disposition;
        std::string_view head = body.substr(at, headEnd - at);
        while (!head.empty()) {
            const std::size_t lineEnd = std::min(head.find("\r\n"), head.size());
            const std::string_view line = head.substr(0, lineEnd);
            head.remove_prefix(std::min(lineEnd + 2, head.size()));
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) {
                error = "a part header has no colon";
                return std::nullopt;
            }
            const std::string_view name = trim(line.substr(0, colon));
            const std::string_view value = trim(line.substr(colon + 1));
            if (equalsIgnoreCase(name, "content-disposition"))
                disposition = std::string(value);
            else if (equalsIgnoreCase(name, "content-type"))
                part.contentType = std::string(value);
        }
        if (!disposition || !startsWithIgnoreCase(*disposition, "form-data")) {
            error = "a part has no form-data Content-Disposition";
            return std::nullopt;
        }
        const std::optional<std::string> name = parameter(*disposition, "name");
        if (!name) {
            error = "a part has no name";
            return std::nullopt;
        }
        part.name = *name;
        part.filename = parameter(*disposition, "filename");

        const std::size_t contentStart = headEnd + 4;
        const std::size_t next = body.find("\r\n" + delimiter, contentStart);
        if (next == std::string_view::npos) {
            error = "the body ends inside a part";
            return std::nullopt;
        }
        part.body = std::string(body.substr(contentStart, next - contentStart));
        parts.push_back(std::move(part));
        at = next + 2;
    }
}

boost::json::object& serviceState(Stand& stand) {
    boost::json::value& slot = stand.state()["fileStorage"];
    if (!slot.is_object())
        slot = boost::json::object{
            {"nextId", 1000}, {"files", boost::json::object()}, {"uploads", boost::json::array()}};
    return slot.as_object();
}

void seed(Stand& stand) {
    boost::json::object& state = serviceState(stand);
    const std::optional<boost::json::value> fixture = stand.fixtures().readJson("file-storage/files.json");
    const boost::json::object* fields = fixture ? fixture->if_object() : nullptr;
    if (!fields)
        return;
    if (const boost::json::value* nextId = fields->if_contains("nextId"); nextId && nextId->is_int64())
        state["nextId"] = nextId->as_int64();
    const boost::json::value* files = fields->if_contains("files");
    if (!files || !files->is_array())
        return;
    for (const boost::json::value& item : files->as_array()) {
        const boost::json::object* file = item.if_object();
        const boost::json::value* id = file ? file->if_contains("id") : nullptr;
        const boost::json::value* filename = file ? file->if_contains("filename") : nullptr;
        if (!id || !id->is_int64() || !filename || !filename->is_string())
            continue;
        boost::json::object kept = *file;
        // A text file's bytes as they are, a picture's in base64.
        const boost::json::value* text = file->if_contains("text");
        const boost::json::value* encoded = file->if_contains("base64");
        std::string bytes = text && text->is_string() ? std::string(text->as_string()) : std::string();
        if (encoded && encoded->is_string())
            bytes = QByteArray::fromBase64(QByteArray::fromStdString(std::string(encoded->as_string()))).toStdString();
        // Or a picture kept beside the fixtures, by its path under them.
        if (const boost::json::value* path = file->if_contains("path"); path && path->is_string())
            bytes = stand.fixtures().read(std::string(path->as_string())).value_or(std::string());
        // A picture's reduced form, answered for "?preview=true"; without one the file is its own preview.
        if (const boost::json::value* preview = file->if_contains("previewPath"); preview && preview->is_string())
            if (auto previewBytes = stand.fixtures().read(std::string(preview->as_string())))
                kept["previewBytes"] = QByteArray::fromStdString(*previewBytes).toBase64().toStdString();
        kept.erase("text");
        kept.erase("base64");
        kept.erase("path");
        kept.erase("previewPath");
        kept["size"] = static_cast<std::int64_t>(bytes.size());
        kept["bytes"] = QByteArray::fromStdString(bytes).toBase64().toStdString();
        state["files"].as_object()[std::to_string(id->as_int64())] = std::move(kept);
    }
}

boost::json::value textOrNull(const std::vector<FormPart>& parts, std::string_view name) {
    for (const FormPart& part : parts) {
        if (part.name == name && !part.filename)
            return boost::json::value(part.body);
    }
    return nullptr;
}

std::string extensionOf(const std::string& filename) {
    const std::size_t dot = filename.rfind('.');
    return dot == std::string::npos ? std::string() : filename.substr(dot + 1);
}

Reply upload(const Request& request, Stand& stand) {
    std::string error;
    const std::optional<std::vector<FormPart>> parts = parseMultipart(request, error);
    if (!parts)
        return Reply::error(400, error);
    const auto file = std::find_if(parts->begin(), parts->end(),
                                   [](const FormPart& p) { return p.name == "file" && p.filename; });
    if (file == parts->end())
        return Reply::error(400, "the form has no \"file\" part with a file name");

    boost::json::object& state = serviceState(stand);
    if (boost::json::value& failing = state["failNext"]; failing.is_array()) {
        boost::json::array& names = failing.as_array();
        const auto named = std::find_if(names.begin(), names.end(), [&](const boost::json::value& name) {
            return name.is_string() && name.as_string() == *file->filename;
        });
        if (named != names.end()) {
            names.erase(named);
            return Reply::text(502, "<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html");
        }
    }
    boost::json::array fields;
    for (const FormPart& part : *parts) {
        if (part.filename)
            fields.push_back(boost::json::object{{"name", part.name},
                                                 {"filename", *part.filename},
                                                 {"contentType", part.contentType},
                                                 {"size", static_cast<std::int64_t>(part.body.size())}});
        else
            fields.push_back(boost::json::object{{"name", part.name}, {"value", part.body}});
    }

    boost::json::object reply{
        {"systemId", textOrNull(*parts, "systemId")}, {"userLogin", textOrNull(*parts, "userLogin")},
        {"objType", textOrNull(*parts, "objType")},   {"filename", *file->filename},
        {"fileType", extensionOf(*file->filename)},
    };
    const boost::json::value objId = textOrNull(*parts, "objId");
    if (objId.is_string()) {
        const std::string_view text = objId.as_string();
        std::int64_t number = 0;
        const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (failure == std::errc() && end == text.data() + text.size())
            reply["objId"] = number;
    }

    // A points report takes at most five pictures or PDFs of 5 MB each.
    if (textOrNull(*parts, "objType") == boost::json::value("completedTask")) {
        const std::string type = extensionOf(*file->filename);
        const bool allowed = type == "jpg" || type == "jpeg" || type == "png" || type == "pdf";
        std::size_t held = 0;
        for (const auto& entry : state["files"].as_object()) {
            const boost::json::object& kept = entry.value().as_object();
            const boost::json::value* keptType = kept.if_contains("objType");
            const boost::json::value* keptId = kept.if_contains("objId");
            if (keptType && *keptType == "completedTask" && keptId && reply.contains("objId") && *keptId == reply.at("objId"))
                ++held;
        }
        std::string refusal;
        if (!allowed)
            refusal = "a report takes jpg, jpeg, png or pdf files";
        else if (file->body.size() > 5 * 1024 * 1024)
            refusal = "a report's file may hold at most 5 MB";
        else if (held >= 5)
            refusal = "a report holds at most 5 files";
        if (!refusal.empty()) {
            state["uploads"].as_array().push_back(boost::json::object{{"fields", std::move(fields)}, {"id", nullptr}});
            return Reply::error(400, refusal);
        }
    }
    const bool malicious = file->body.find(kEicar) != std::string::npos;
    boost::json::value storedId = nullptr;
    if (malicious) {
        reply["size"] = -1;
        reply["fileStatus"] = "REJECT";
    } else {
        const std::int64_t id = state["nextId"].to_number<std::int64_t>();
        state["nextId"] = id + 1;
        storedId = id;
        reply["id"] = id;
        reply["size"] = static_cast<std::int64_t>(file->body.size());
        reply["fileStatus"] = "TEMP";
        boost::json::object kept = reply;
        kept["bytes"] = QByteArray::fromStdString(file->body).toBase64().toStdString();
        state["files"].as_object()[std::to_string(id)] = std::move(kept);
    }
    state["uploads"].as_array().push_back(
        boost::json::object{{"fields", std::move(fields)}, {"id", storedId}});
    return Reply::json(200, reply);
}

Reply deleteFile(const Request& request, Stand& stand) {
    boost::json::object& files = serviceState(stand)["files"].as_object();
    if (!files.erase(request.param("id")))
        return Reply::error(404, "no stored file " + request.param("id"));
    return Reply::json(200, boost::json::object{{"success", true}});
}

Reply getFile(const Request& request, Stand& stand) {
    const boost::json::object& files = serviceState(stand)["files"].as_object();
    const boost::json::value* file = files.if_contains(request.param("id"));
    if (!file)
        return Reply::error(404, "no stored file " + request.param("id"));
    const boost::json::object& kept = file->as_object();
    const std::string filename(kept.at("filename").as_string());
    const boost::json::value* preview = request.queryItem("preview") == "true" ? kept.if_contains("previewBytes") : nullptr;
    const boost::json::value& stored = preview ? *preview : kept.at("bytes");
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(std::string(stored.as_string())));
    return Reply::text(200, bytes.toStdString(),
                       FixtureFiles::contentTypeFor(QString::fromStdString(filename)));
}

// The content service's pictures of a folder of its own (the offers' sections, the health
// offices), by the picture's name under the system's folder; the folder itself is no file.
Reply folderPicture(const Request& request, Stand& stand, std::string_view folder) {
    const std::string wanted = request.param("name") + ".png";
    for (const auto& entry : serviceState(stand)["files"].as_object()) {
        const boost::json::object& kept = entry.value().as_object();
        const auto* type = kept.if_contains("objType");
        if (!type || !type->is_string() || type->as_string() != folder || kept.at("filename").as_string() != wanted)
            continue;
        const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(std::string(kept.at("bytes").as_string())));
        return Reply::text(200, bytes.toStdString(), FixtureFiles::contentTypeFor(QString::fromStdString(wanted)));
    }
    return Reply::error(404, "no picture of the " + std::string(folder) + " named " + request.param("name"));
}

Reply getOfferPicture(const Request& request, Stand& stand) { return folderPicture(request, stand, "offers"); }

Reply getHealthPicture(const Request& request, Stand& stand) { return folderPicture(request, stand, "health"); }

Reply folderItself(const Request&, Stand&) { return Reply::error(404, "a folder is no file"); }

// ---- control: /_stand/file-storage/... ----

Reply listUploads(const Request&, Stand& stand) {
    return Reply::json(200, serviceState(stand)["uploads"]);
}

Reply failNext(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    const auto* filename = o ? o->if_contains("filename") : nullptr;
    if (!filename || !filename->is_string() || filename->as_string().empty())
        return Reply::error(400, "The body must be {\"filename\": text}");
    boost::json::value& failing = serviceState(stand)["failNext"];
    if (!failing.is_array())
        failing = boost::json::array();
    failing.as_array().push_back(*filename);
    return Reply::noContent();
}

Reply listFiles(const Request&, Stand& stand) {
    boost::json::array out;
    for (const auto& entry : serviceState(stand)["files"].as_object()) {
        const boost::json::object& kept = entry.value().as_object();
        const boost::json::value* system = kept.if_contains("systemId");
        out.push_back(boost::json::object{{"id", kept.at("id")},
                                          {"filename", kept.at("filename")},
                                          {"size", kept.at("size")},
                                          {"systemId", system ? *system : boost::json::value()}});
    }
    return Reply::json(200, out);
}

void registerRoutes(Stand& stand) {
    stand.addSeed(&seed);
    stand.route("POST", "/storage/api/v1/uploadFile", auth::requireBearer(&upload));
    stand.route("DELETE", "/storage/api/v1/deleteFile/{id}", auth::requireBearer(&deleteFile));
    stand.route("GET", "/storage/api/v1/getFile/lumo-cms/offers/{name}", &getOfferPicture);
    stand.route("GET", "/storage/api/v1/getFile/lumo-cms/offers/", &folderItself);
    stand.route("GET", "/storage/api/v1/getFile/lumo-cms/health/{name}", &getHealthPicture);
    stand.route("GET", "/storage/api/v1/getFile/lumo-cms/health/", &folderItself);
    stand.route("GET", "/storage/api/v1/getFile/{id}", &getFile);
    // The preview form ".../getFile/{id}/?preview=true" answers the reduced picture, else the file itself.
    stand.route("GET", "/storage/api/v1/getFile/{id}/", &getFile);

    stand.route("GET", "/_stand/file-storage/uploads", &listUploads);
    stand.route("GET", "/_stand/file-storage/files", &listFiles);
    stand.route("PUT", "/_stand/file-storage/fail-next", &failNext);
}

const EndpointModule module("file_storage", &registerRoutes);

} // namespace

} // namespace teststand

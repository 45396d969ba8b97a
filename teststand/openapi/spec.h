#pragma once

#include "schema.h"

#include "http_message.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace teststand::openapi {

// One operation of the client-server definitions: method, base path + template, and its node.
struct Operation {
    std::string id; // operationId, else "METHOD template"
    std::string method;
    std::string pathTemplate; // with the base path: "/_matrix/client/v3/rooms/{roomId}/typing/{userId}"
    std::vector<std::string> segments;
    int literalCount = 0;
    Location node;
    Location pathItem;
};

// The Matrix client-server definitions (api/client-server/*.yaml under a folder): find the operation
// of a request by base path and template (r0 paths by their v3 definitions), check requests and
// replies against it.
class Spec {
public:
    // Nothing, with the reason in error, when the folder cannot be read.
    static std::unique_ptr<Spec> load(const QString& dir, std::string& error);

    const Operation* find(std::string_view method, std::string_view rawPath) const;
    // Every operation that fits as well as the best one: the definitions give some method and path
    // twice ("POST /rooms/{roomId}/invite" invites by user id or by third-party id).
    std::vector<const Operation*> candidates(std::string_view method, std::string_view rawPath) const;
    const std::vector<Operation>& operations() const { return operations_; }
    std::vector<std::string> checkRequest(const Operation& operation, const Request& request) const;
    std::vector<std::string> checkReply(const Operation& operation, int status, std::string_view contentType,
                                        std::string_view body) const;

    Documents& documents() const { return *documents_; }
    Validator& validator() const { return *validator_; }
    // The JSON schema of an operation's request body or of a status's reply, when it has one.
    Location requestSchema(const Operation& operation) const;
    Location replySchema(const Operation& operation, const std::string& status) const;

private:
    Spec() = default;
    std::unique_ptr<Documents> documents_;
    std::unique_ptr<Validator> validator_;
    std::vector<Operation> operations_;
};

// "/_matrix/client/r0/x" -> the segments of "/_matrix/client/v3/x" (decoded).
std::vector<std::string> canonicalSegments(std::string_view rawPath);

} // namespace teststand::openapi

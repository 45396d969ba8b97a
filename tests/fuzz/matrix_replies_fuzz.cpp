// The homeserver client's reply readers from arbitrary bytes: the server's settings, who-am-i, the
// invite-link check, Matrix errors, relation pages, search hits, the user search and event
// contexts. The settings and user-search readers may refuse a reply with std::invalid_argument, the
// readers over event and profile records with json::ReadError; nothing else escapes.
#include "zanth_common/utils/json.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/services/matrix_api_types.h"
#include "zanth_messenger/services/matrix_exception_ext.h"
#include "zanth_messenger/services/messenger_reply_types.h"

#include <boost/json/parse.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

using namespace zanth;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    boost::system::error_code error;
    const boost::json::value parsed =
        boost::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (error || !parsed.is_object())
        return 0;
    const boost::json::object& reply = parsed.get_object();
    try {
        const MatrixSettings settings = MatrixSettings::fromJson(reply);
        if (settings.fileNamesWhitelist.size() > static_cast<qsizetype>(size))
            std::abort();
    } catch (const std::invalid_argument&) {
    }
    const WhoAmIResponse me = WhoAmIResponse::fromJson(reply);
    if (me.isValidData() && (me.userId.isEmpty() || me.serverId().isEmpty()))
        std::abort();
    (void)CheckLinkResponse::fromJson(reply).isExpired(0);
    const MatrixException matrixError(reply);
    if (fetchMatrixErrorDescriprion(matrixError).isEmpty())
        std::abort();
    try {
        const RelationsEventsResponse page = RelationsEventsResponse::fromJson(reply);
        // What is written back reads back the same.
        if (RelationsEventsResponse::fromJson(page.toJson()).chunk.size() != page.chunk.size())
            std::abort();
    } catch (const json::ReadError&) {
    }
    try {
        const SearchEventsResponse found = SearchEventsResponse::fromSearchReply(reply);
        if (found.results.size() > static_cast<qsizetype>(size))
            std::abort();
    } catch (const json::ReadError&) {
    }
    try {
        const MessengerSearchUsersResponse users = MessengerSearchUsersResponse::fromJson(reply);
        const MessengerSearchUsersResponse again = MessengerSearchUsersResponse::fromJson(users.toJson());
        if (again.results.size() != users.results.size() || again.limited != users.limited ||
            again.titles != users.titles)
            std::abort();
        for (qsizetype i = 0; i < users.results.size(); ++i) {
            if (again.results[i].userId != users.results[i].userId)
                std::abort();
        }
    } catch (const std::invalid_argument&) {
    } catch (const json::ReadError&) {
    }
    try {
        (void)messenger::MessengerEventContext::fromEventContext(reply, QStringLiteral("!room:lumo.test"))
            .mergedEvents();
    } catch (const json::ReadError&) {
    }
    return 0;
}

// The ideas service's replies, chosen by the first byte (its value modulo 4), the rest being the
// reply: 0 a page of ideas, 1 one idea, 2 the categories, 3 the successful ideas. A reply may fail
// only with the readers' own errors (a read error, or the format and range errors of the date
// conversions); each record that reads must write JSON that reads back to the same JSON once
// settled.
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/json.h"
#include "zanth_ideas/models/idea.h"

#include <boost/json/serialize.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace zanth;
using namespace zanth::ideas;

namespace {

template <typename T> void checkRoundTrip(const T& item) {
    boost::json::object settled;
    boost::json::object again;
    try {
        settled = T::fromJson(item.toJson()).toJson();
        again = T::fromJson(settled).toJson();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a written record does not read: %s\n%s\n", e.what(),
                     boost::json::serialize(item.toJson()).c_str());
        std::abort();
    }
    if (settled != again) {
        std::fprintf(stderr, "round trip differs:\n%s\n%s\n", boost::json::serialize(settled).c_str(),
                     boost::json::serialize(again).c_str());
        std::abort();
    }
}

template <typename Reply, typename Each> void read(const boost::json::value* json, Each each) {
    try {
        const Reply reply = Reply::fromJson(json);
        each(reply);
    } catch (const json::ReadError&) {
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fixed clock: dates read relative to "now" must not move between two readings.
    static const bool frozen = [] {
        clock::setNow([] { return QDateTime(QDate(2026, 3, 2), QTime(10, 3), Qt::UTC); });
        return true;
    }();
    (void)frozen;
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const auto value = json::parse(bytes);
    if (!value)
        return 0;
    switch (data[0] % 4) {
    case 0:
        read<YourIdeasListResponse>(&*value, [](const YourIdeasListResponse& reply) {
            for (const IdeaPtr& idea : reply.data) {
                if (idea)
                    checkRoundTrip(*idea);
            }
        });
        break;
    case 1:
        read<GetIdeaResponse>(&*value, [](const GetIdeaResponse& reply) {
            if (reply.data)
                checkRoundTrip(*reply.data);
        });
        break;
    case 2:
        read<FetchCategoriesResponse>(&*value, [](const FetchCategoriesResponse& reply) {
            for (const IdeaCategory& category : reply.data)
                checkRoundTrip(category);
        });
        break;
    default:
        read<YourIdeasSuccessListResponse>(&*value, [](const YourIdeasSuccessListResponse& reply) {
            for (const SuccessIdea& idea : reply.data)
                checkRoundTrip(idea);
        });
        break;
    }
    return 0;
}

// The claims service's replies, chosen by the first byte (its value modulo 4), the rest being the
// reply: 0 a page of claims (of every kind), 1 the types or subtypes list, 2 the offices that hand
// out documents, 3 a created or updated claim. A reply may fail only with the readers' own errors
// (a read error, or the format and range errors of the date conversions); each record that reads
// must write JSON that reads back to the same JSON once settled.
#include "zanth_claims/models/claim_creation_request.h"
#include "zanth_claims/models/claim_receiving_point.h"
#include "zanth_claims/models/claims_responses.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/json.h"

#include <boost/json/serialize.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace zanth;
using namespace zanth::claims;

namespace {

[[noreturn]] void unreadable(const std::exception& e, const boost::json::object& written) {
    std::fprintf(stderr, "a written record does not read: %s\n%s\n", e.what(),
                 boost::json::serialize(written).c_str());
    std::abort();
}

void same(const boost::json::object& settled, const boost::json::object& again) {
    if (settled != again) {
        std::fprintf(stderr, "round trip differs:\n%s\n%s\n", boost::json::serialize(settled).c_str(),
                     boost::json::serialize(again).c_str());
        std::abort();
    }
}

// A record read from an object: what it writes reads back, and once settled writes the same.
template <typename T, typename Read> void checkRoundTrip(const T& item, Read read) {
    boost::json::object settled;
    boost::json::object again;
    const boost::json::object written = item.toJson();
    try {
        settled = read(written).toJson();
        again = read(settled).toJson();
    } catch (const std::exception& e) {
        unreadable(e, written);
    }
    same(settled, again);
}

// The kind a record reads as is chosen by its "claimType"; a kind the service sends without one
// (feedback) writes none either, so it is read back as the list tells it apart.
boost::json::object typed(const Claim& claim, boost::json::object written) {
    if (!written.contains("claimType"))
        written["claimType"] = json::fromQString(claimType2Str(claim.claimType));
    return written;
}

void checkClaim(const ClaimPtr& claim) {
    if (!claim)
        return;
    const boost::json::object written = typed(*claim, claim->toJson());
    boost::json::object settled;
    boost::json::object again;
    try {
        const ClaimPtr first = Claim::fromJson(written);
        settled = typed(*first, first->toJson());
        const ClaimPtr second = Claim::fromJson(settled);
        again = typed(*second, second->toJson());
    } catch (const std::exception& e) {
        unreadable(e, written);
    }
    same(settled, again);
    // What the list shows of it does not fail.
    (void)claim->formattedCreatedDate();
}

template <typename Each> void read(Each each) {
    try {
        each();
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
    // The repository hands the readers an object only.
    if (!value || !value->is_object())
        return 0;
    const boost::json::object& object = value->get_object();
    switch (data[0] % 4) {
    case 0:
        read([&] {
            const FetchClaimsResponse reply = FetchClaimsResponse::fromJson(object);
            for (const ClaimPtr& claim : reply.data)
                checkClaim(claim);
        });
        break;
    case 1:
        read([&] {
            const ClaimModelsResponse reply = ClaimModelsResponse::fromJson(object);
            for (const ClaimModel& model : reply.data)
                checkRoundTrip(model, [](const boost::json::object& o) { return ClaimModel::fromJson(o); });
        });
        break;
    case 2:
        read([&] {
            const ClaimReceivingPointResponse reply = ClaimReceivingPointResponse::fromJson(object);
            for (const ClaimReceivingPoint& point : reply.data)
                checkRoundTrip(point, [](const boost::json::object& o) { return ClaimReceivingPoint::fromJson(o); });
        });
        break;
    default:
        read([&] {
            const ClaimCreationResponse reply = ClaimCreationResponse::fromJson(&*value);
            checkClaim(reply.data);
        });
        break;
    }
    return 0;
}

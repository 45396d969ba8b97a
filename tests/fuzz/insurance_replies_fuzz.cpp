// The medical insurance service's replies, chosen by the first byte (its value modulo 2), the rest
// being the reply: 0 the user's policy, 1 the programs. A reply may fail only with the readers' own
// errors; a policy or program that reads, and the reply itself, must write JSON that reads back to
// the same JSON once settled.
#include "fuzz_round_trip.h"
#include "zanth_common/utils/clock.h"
#include "zanth_dms_and_insurance/models/dms_models.h"

#include <cstddef>
#include <cstdint>

using namespace zanth;
using namespace zanth::dms;

namespace {

template <typename Response> void checkReply(const Response& reply) {
    fuzz::checkRoundTrip(reply.toJson(), [](const boost::json::object& o) {
        const boost::json::value value(o);
        return Response::fromJson(&value).toJson();
    });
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
    if (data[0] % 2 == 0) {
        fuzz::read([&] {
            const DmsResponse reply = DmsResponse::fromJson(&*value);
            if (reply.data)
                fuzz::checkRoundTrip(*reply.data);
            checkReply(reply);
        });
    } else {
        fuzz::read([&] {
            const DmsProgramsResponse reply = DmsProgramsResponse::fromJson(&*value);
            for (const DmsProgram& program : reply.data)
                fuzz::checkRoundTrip(program);
            checkReply(reply);
        });
    }
    return 0;
}

// Employee records from arbitrary bytes, read as a reply's JSON and as a contact shared in a chat.
// Only a ReadError may come out of a reading; whatever reads must write JSON that reads back to
// the same JSON.
#include "zanth_common/models/user/zanth_user.h"

#include <boost/json/serialize.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zanth;

namespace {

void checkRoundTrip(const ZanthUser& user) {
    // One pass first: a nested record written without dates reads back with "now".
    const boost::json::object settled = ZanthUser::fromJson(user.toJson()).toJson();
    const boost::json::object again = ZanthUser::fromJson(settled).toJson();
    if (settled != again) {
        std::fprintf(stderr, "round trip differs:\n%s\n%s\n", boost::json::serialize(settled).c_str(),
                     boost::json::serialize(again).c_str());
        std::abort();
    }
    (void)user.fullName();
    (void)user.shortName();
    (void)user.initials();
    (void)user.workPhoneDigits();
    (void)user.absenceNiceDates();
    (void)user.hasPhone();
    (void)user.taskUserJson();
    (void)user2MinUserJson(user);
    (void)ZanthUser::fromShareMatrixMessage(user.matrixShareUserJsonEncoded());
    if (user.phone)
        (void)user.phone->format();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto value = json::parse(bytes)) {
        try {
            checkRoundTrip(ZanthUser::fromJson(*value));
        } catch (const json::ReadError&) {
        }
    }
    try {
        checkRoundTrip(ZanthUser::fromShareMatrixMessage(QString::fromUtf8(bytes)));
    } catch (const json::ReadError&) {
    }
    return 0;
}

// The billboards service's replies, chosen by the first byte (its value modulo 3), the rest being
// the reply: 0 a page of ads, 1 one ad, 2 the categories. A reply may fail only with the readers'
// own errors; each ad or category that reads must write JSON that reads back to the same JSON once
// settled, and its copy must write what it does.
#include "fuzz_round_trip.h"
#include "zanth_billboards/models/billboard.h"
#include "zanth_common/utils/clock.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

using namespace zanth;
using namespace zanth::billboards;

namespace {

void checkAd(const BillboardPtr& ad) {
    if (!ad)
        return;
    fuzz::checkRoundTrip(ad->toJson(), [](const boost::json::object& o) {
        const BillboardPtr read = Billboard::fromJson(o);
        if (!read)
            throw std::runtime_error("an ad that was written reads as none");
        return read->toJson();
    });
    if (ad->clone()->toJson() != ad->toJson()) {
        std::fprintf(stderr, "a copied ad differs:\n%s\n", boost::json::serialize(ad->toJson()).c_str());
        std::abort();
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
    switch (data[0] % 3) {
    case 0:
        fuzz::read([&] {
            const BillboardsResponse page = BillboardsResponse::fromJson(&*value);
            for (const BillboardPtr& ad : page.data)
                checkAd(ad);
        });
        break;
    case 1:
        fuzz::read([&] { checkAd(BillboardResponse::fromJson(&*value).data); });
        break;
    default:
        fuzz::read([&] {
            const BillboardsCategoriesResponse categories = BillboardsCategoriesResponse::fromJson(&*value);
            for (const BillboardCategory& category : categories.data)
                fuzz::checkRoundTrip(category);
        });
        break;
    }
    return 0;
}

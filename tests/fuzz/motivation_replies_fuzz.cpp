// The points-motivation service's replies, chosen by the first byte (its value modulo 12), the rest
// being the reply: a page ({"data": [...]}) or one record ({"data": {...}}) of 0 campaigns, 1 tasks,
// 2 task executions, 3 products, 4 market products, 5 order history items, 6 orders, 7 the
// profile, 8 the wallet, 9 wallet statistics, 10 wallet transactions, 11 the wallet's history. A
// record may fail only with the readers' own errors (a read error, or the format and range errors
// of the date conversions); each record that reads must write JSON that reads back to the same JSON
// once settled.
#include "fuzz_round_trip.h"
#include "zanth_common/utils/clock.h"
#include "zanth_motivation/models/campaign_models.h"
#include "zanth_motivation/models/market_models.h"
#include "zanth_motivation/models/profile_models.h"
#include "zanth_motivation/models/wallet_models.h"

#include <cstddef>
#include <cstdint>

using namespace zanth;
using namespace zanth::motivation;

namespace {

template <typename T> void readRecord(const boost::json::value& value) {
    if (!value.is_object())
        return;
    fuzz::read([&] { fuzz::checkRoundTrip(T::fromJson(value.get_object())); });
}

// Each record of the reply's "data", as the repository hands them to the reader one by one.
template <typename T> void readReply(const boost::json::object& reply) {
    const boost::json::value* data = reply.if_contains("data");
    if (!data)
        return;
    if (data->is_array()) {
        for (const boost::json::value& item : data->get_array())
            readRecord<T>(item);
    } else {
        readRecord<T>(*data);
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
    if (!value || !value->is_object())
        return 0;
    const boost::json::object& reply = value->get_object();
    switch (data[0] % 12) {
    case 0:
        readReply<MotivationCampaign>(reply);
        break;
    case 1:
        readReply<MotivationTask>(reply);
        break;
    case 2:
        readReply<MotivationTaskExecution>(reply);
        break;
    case 3:
        readReply<MotivationProduct>(reply);
        break;
    case 4:
        readReply<MotivationMarketProduct>(reply);
        break;
    case 5:
        readReply<MotivationOrderHistoryItem>(reply);
        break;
    case 6:
        readReply<MotivationOrder>(reply);
        break;
    case 7:
        readReply<MotivationProfile>(reply);
        break;
    case 8:
        readReply<MotivationWallet>(reply);
        break;
    case 9:
        readReply<MotivationWalletStatistic>(reply);
        break;
    case 10:
        readReply<MotivationWalletTransaction>(reply);
        break;
    default:
        readReply<MotivationWalletHistory>(reply);
        break;
    }
    return 0;
}

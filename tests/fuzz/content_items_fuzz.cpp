// Content items from arbitrary bytes, read as a feed's item and as an item shared in a chat.
// A reading may fail only with the readers' own errors (a read error, or the format and range
// errors of the colour and time-stamp conversions); whatever reads must write JSON that reads back
// to the same JSON, and its derived values must not fail.
#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/utils/clock.h"

#include <boost/json/serialize.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace zanth;

namespace {

template <typename T> void checkRoundTrip(const T& item) {
    // One pass first: values the writer leaves out read back as their defaults.
    const boost::json::object settled = T::fromJson(item.toJson()).toJson();
    const boost::json::object again = T::fromJson(settled).toJson();
    if (settled != again) {
        std::fprintf(stderr, "round trip differs:\n%s\n%s\n", boost::json::serialize(settled).c_str(),
                     boost::json::serialize(again).c_str());
        std::abort();
    }
}

void derived(const CmsNews& news) {
    (void)news.imageUrl(QStringLiteral("https://stand.invalid/storage/api/v1"));
    (void)news.attachedImages(QStringLiteral("https://stand.invalid"));
    (void)news.attachments();
    (void)news.excerpt();
}

void derived(const BaseCmsModel& item) {
    (void)item.address();
    (void)item.workPhone();
    (void)item.coordinator();
    (void)item.hasContacts();
    (void)item.startDateEvent();
    (void)item.endDateEvent();
}

void derived(const CmsStory& story) {
    derived(static_cast<const BaseCmsModel&>(story));
    (void)story.imageUrl(QStringLiteral("https://stand.invalid/storage/api/v1"));
}

void derived(const BaseCmsActivity& activity) {
    derived(static_cast<const BaseCmsModel&>(activity));
    (void)activity.imageUrl(QStringLiteral("https://stand.invalid/storage/api/v1"));
    (void)activity.attachments();
    (void)activity.duration();
}

void derived(const CmsDiscount& discount) {
    derived(static_cast<const BaseCmsActivity&>(discount));
    (void)discount.expireDateString();
}

template <typename T> void readAs(const boost::json::value* value, const QString& text) {
    if (value && value->is_object()) {
        try {
            const T item = T::fromJson(value->as_object());
            derived(item);
            checkRoundTrip(item);
        } catch (const json::ReadError&) {
        } catch (const std::invalid_argument&) {
        } catch (const std::out_of_range&) {
        }
    }
    // A chat message never throws: a malformed item is dropped alone.
    if (const auto shared = readChatItem<T>(text))
        derived(*shared);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fixed clock: absent dates read as "now", which must not move between two readings.
    static const bool frozen = [] {
        clock::setNow([] { return QDateTime(QDate(2026, 3, 2), QTime(10, 3), Qt::UTC); });
        return true;
    }();
    (void)frozen;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);
    const auto value = json::parse(bytes);
    const boost::json::value* parsed = value ? &*value : nullptr;
    readAs<CmsNews>(parsed, text);
    readAs<CmsStory>(parsed, text);
    readAs<CmsDiscount>(parsed, text);
    readAs<BaseCmsActivity>(parsed, text);
    return 0;
}

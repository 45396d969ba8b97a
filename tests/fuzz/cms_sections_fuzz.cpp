// The content sections' replies, chosen by the first byte (its value modulo 11), the rest being the
// reply: 0 education, 1 trainings, 2 health, 3 instructions, 4 material aid, 5 the needs-help list,
// 6 a needs-help section's content, 7 sport, 8 the offers (promotional rates), 9 a page of comments,
// 10 one comment. A reply may fail only with the readers' own errors (a read error, or the format
// and range errors of the date conversions); each item that reads must write JSON that reads back
// to the same JSON once settled, and what its page shows of it must not fail.
#include "fuzz_round_trip.h"
#include "zanth_common/utils/clock.h"
#include "zanth_education/models/cms_education.h"
#include "zanth_health/models/cms_health.h"
#include "zanth_information/models/cms_instruction.h"
#include "zanth_material_aid/models/cms_material_aid.h"
#include "zanth_needs_help/models/cms_needs_help.h"
#include "zanth_news/models/cms_comment.h"
#include "zanth_promotional_rates/models/cms_promotional_rates.h"
#include "zanth_sport/models/cms_sport.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

using namespace zanth;
using namespace zanth::education;
using namespace zanth::health;
using namespace zanth::information;
using namespace zanth::material_aid;
using namespace zanth::needs_help;
using namespace zanth::news;
using namespace zanth::promotional_rates;
using namespace zanth::sport;

namespace {

template <typename T> void derived(const T& item) {
    if constexpr (std::is_base_of_v<BaseCmsModel, T>) {
        (void)item.address();
        (void)item.workPhone();
        (void)item.coordinator();
        (void)item.hasContacts();
        (void)item.startDateEvent();
        (void)item.endDateEvent();
    }
    if constexpr (std::is_base_of_v<BaseCmsActivity, T>) {
        (void)item.imageUrl(QStringLiteral("https://stand.invalid/storage/api/v1"));
        (void)item.attachments();
        (void)item.duration();
    }
}

template <typename Response> void readPage(const boost::json::value& reply) {
    fuzz::read([&] {
        const Response page = Response::fromJson(&reply);
        for (const auto& item : page.data) {
            derived(item);
            fuzz::checkRoundTrip(item);
        }
    });
}

template <typename Response> void readOne(const boost::json::value& reply) {
    fuzz::read([&] {
        if (const auto one = Response::fromJson(&reply).data)
            fuzz::checkRoundTrip(*one);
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
    switch (data[0] % 11) {
    case 0:
        readPage<CmsEducationResponse>(*value);
        break;
    case 1:
        readPage<CmsTrainingResponse>(*value);
        break;
    case 2:
        readPage<CmsHealthResponse>(*value);
        break;
    case 3:
        readPage<CmsInstructionsResponse>(*value);
        break;
    case 4:
        readPage<CmsMaterialAidResponse>(*value);
        break;
    case 5:
        readPage<NeedsHelpListResponse>(*value);
        break;
    case 6:
        readPage<CmsSectionContentResponse>(*value);
        break;
    case 7:
        readPage<CmsSportResponse>(*value);
        break;
    case 8:
        readPage<CmsPromotionalRatesResponse>(*value);
        break;
    case 9:
        readPage<CmsCommentsResponse>(*value);
        break;
    default:
        readOne<CmsCommentResponse>(*value);
        break;
    }
    return 0;
}

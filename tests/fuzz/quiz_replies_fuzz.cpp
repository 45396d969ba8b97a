// The quiz service's replies, chosen by the first byte (its value modulo 2), the rest being the
// reply: 0 a page of quizzes, 1 one quiz with its questions. A reply may fail only with the
// readers' own errors; each quiz that reads must write JSON that reads back to the same JSON once
// settled, and what its pages show of it must not fail.
#include "fuzz_round_trip.h"
#include "zanth_common/utils/clock.h"
#include "zanth_quiz_v2/models/quiz_item.h"

#include <cstddef>
#include <cstdint>

using namespace zanth;
using namespace zanth::quiz;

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
            const QuizItemListResponse reply = QuizItemListResponse::fromJson(&*value);
            for (const QuizV2ItemShort& quiz : reply.data.value_or(QList<QuizV2ItemShort>())) {
                (void)quiz.localEndDate();
                (void)quiz.isExpired();
                fuzz::checkRoundTrip(quiz);
            }
        });
    } else {
        fuzz::read([&] { fuzz::checkRoundTrip(QuizV2ItemResponse::fromJson(&*value).data); });
    }
    return 0;
}

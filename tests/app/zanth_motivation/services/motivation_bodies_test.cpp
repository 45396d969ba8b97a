/*
 * Compares the JSON body built for each repository request with the exact text expected. The
 * bodies are built while one table is initialised, then a loop serializes each and compares it
 * character by character. Key order, explicit nulls and omitted keys therefore all count, and a
 * change to any of them in a body function needs the matching row changed.
 */
#include "zanth_motivation/services/motivation_repository.h"

#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

namespace zanth::motivation {
namespace {

TEST(MotivationBodies, EveryRequestIsSpelledAsTheServiceReadsIt) {
    using Status = MotivationTaskExecutionStatus;
    // The range runs from the first of March to the first of April in UTC, and both bounds are
    // expected with milliseconds and a Z.
    MotivationWalletTransactionsFilter month;
    month.dateRange = ZanthDateTimeRange(QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC),
                                         QDateTime(QDate(2024, 4, 1), QTime(0, 0), Qt::UTC));
    month.historyType = MotivationWalletTransactionType::writtenOff;
    // The search text is set but empty, and the expected body has no search key, just as if it had
    // not been set.
    MotivationWalletTransactionsFilter emptySearch;
    emptySearch.searchText = QString();
    // Filters can widen: company stands for two campaign types, and awarded for two statuses. An
    // empty status list or an absent category leaves its key out. A new report writes absent
    // values as null, while an update omits them, so the two bodies are not interchangeable. The
    // files scan sends its id as a string, "15", where other bodies use numbers.
    const struct {
        const char* name;
        // Boost.JSON objects keep insertion order, so the order in which a body function adds its
        // keys is the order compared here.
        boost::json::object body;
        const char* json;
    } cases[] = {
        {"all campaigns", campaignsBody(MotivationCampaignsFilterType::all, 0), R"({"pageInfo":{"page":0,"size":10}})"},
        {"competitions", campaignsBody(MotivationCampaignsFilterType::competition, 2),
         R"({"type":["COMPETITION"],"pageInfo":{"page":2,"size":10}})"},
        {"company campaigns, sorted",
         campaignsBody(MotivationCampaignsFilterType::company, 0, {{QStringLiteral("dDateCompletion"), true}}),
         R"({"type":["SHORT_TERM","LONG_TERM"],"pageInfo":{"page":0,"size":10,)"
         R"("sort":[{"field":"dDateCompletion","direction":"DESC"}]}})"},
        {"campaign tasks", campaignTasksBody(7, 0, 5, std::nullopt),
         R"({"idCampaign":7,"paramPage":{"pageInfo":{"page":0,"size":5}}})"},
        {"campaign tasks of a category", campaignTasksBody(7, 0, 3, QStringLiteral("SPORT")),
         R"({"idCampaign":7,"categoryType":"SPORT","paramPage":{"pageInfo":{"page":0,"size":3}}})"},
        {"awarded reports", taskExecutionsBody(0, 10, {Status::awarded}, std::nullopt),
         R"({"filter":{"taskExecution":{"type":"MY","statuses":["POINTS_AWARDED","COMPETITION_TASK_COMPLETED"]}},)"
         R"("paramPage":{"pageInfo":{"page":0,"size":10,"sort":[{"field":"dReceiptDate","direction":"DESC"}]}}})"},
        {"reports of a task, no status", taskExecutionsBody(1, 2, {}, 9),
         R"({"filter":{"taskExecution":{"type":"MY","taskId":9}},)"
         R"("paramPage":{"pageInfo":{"page":1,"size":2,"sort":[{"field":"dReceiptDate","direction":"DESC"}]}}})"},
        {"a report", completeTaskBody(3, std::nullopt, false, QStringLiteral("https://x"), std::nullopt, 11),
         R"({"task":{"id":11},"campaign":{"id":3},"sReport":null,"sLink":"https://x","measurementValue":null,)"
         R"("hasFiles":false})"},
        {"a report's update", updateTaskExecutionBody(std::nullopt, true, std::nullopt, 42, 8),
         R"({"id":8,"measurementValue":42,"hasFiles":true})"},
        {"a files scan", filesScanBody(15), R"({"taskExecutionId":"15"})"},
        {"products", productsBody(1), R"({"paramPage":{"pageInfo":{"page":1,"size":8}}})"},
        {"orders of any status", ordersBody(0, 2, std::nullopt),
         R"({"orderType":"MY","paramPage":{"pageInfo":{"page":0,"size":2,"sort":[{"field":"editDate","direction":"DESC"}]}}})"},
        {"new orders", ordersBody(0, 10, MotivationOrderStatus::created),
         R"({"orderType":"MY","orderStatuses":["NEW"],"paramPage":{"pageInfo":{"page":0,"size":10,)"
         R"("sort":[{"field":"editDate","direction":"DESC"}]}}})"},
        {"an order", orderBody(5), R"({"product":{"id":5}})"},
        {"the history of a month", transactionsBody(month, 0),
         R"({"historyType":"WRITE_OFF","dateRange":{"start":"2024-03-01T00:00:00.000Z","end":"2024-04-01T00:00:00.000Z"},)"
         R"("paramPage":{"pageInfo":{"page":0,"size":10,"sort":[{"field":"date","direction":"DESC"}]}}})"},
        {"an empty search", transactionsBody(emptySearch, 3),
         R"({"paramPage":{"pageInfo":{"page":3,"size":10,"sort":[{"field":"date","direction":"DESC"}]}}})"},
    };
    // The check is not fatal, so one run reports every row that differs, each by its name.
    for (const auto& c : cases)
        EXPECT_EQ(boost::json::serialize(c.body), c.json) << c.name;
}

} // namespace
} // namespace zanth::motivation

/*
 * Checks the instruction's JSON in both directions, the request bodies built for the service and
 * the table of first steps, all without a server or an event loop. Bodies are compared as JSON,
 * while the order of written keys is checked on the raw text. Reading separates two kinds of odd
 * input: a missing or unknown value may fall back, but a value of the wrong type throws.
 */
#include "support/json_compare.h"
#include "zanth_common/utils/json.h"
#include "zanth_information/models/cms_instruction.h"
#include "zanth_information/models/employee_steps.h"
#include "zanth_information/repository/cms_instructions_repository.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace zanth::information {
namespace {

namespace bj = boost::json;

// The text must be valid JSON with an object at the top. The broken samples below meet that, so
// their errors come from `fromJson` and not from the parser.
CmsInstruction read(std::string_view text) { return CmsInstruction::fromJson(bj::parse(text).as_object()); }

TEST(CmsInstructionJson, ReadsWhatTheServiceSendsAndFallsBackWhereItMay) {
    const CmsInstruction full = read(R"({"id": 42, "title": "Пропуск", "section": "Кадры", "status": "PUBLISH",
        "type": "simpleInstruction", "tags": ["офис"], "publishDate": "2026-03-01T10:00:00Z",
        "additionalAttributes": {"content": "## Шаги"},
        "summary": {"objType": "simpleInstruction", "objId": "42", "likesCount": 2}})");
    EXPECT_EQ(full.id, 42);
    EXPECT_EQ(full.publishStatus, CmsPublishStatus::publish);
    EXPECT_EQ(full.contentType, CmsContentType::simpleInstruction);
    ASSERT_TRUE(full.attributes);
    EXPECT_EQ(full.attributes->content, QStringLiteral("## Шаги"));
    EXPECT_EQ(full.likesCount(), 2);
    EXPECT_TRUE(full.publishedAt.has_value());

    // "PUBLISHED" is a string but not a known status, so it is read as a draft; an unknown status
    // thus does not pass for a published one. The summary exists although the service sent none,
    // while the attributes stay unset and must be tested before use.
    const CmsInstruction bare = read(R"({"id": 7, "status": "PUBLISHED"})");
    EXPECT_EQ(bare.title, QString());
    EXPECT_EQ(bare.publishStatus, CmsPublishStatus::draft);
    EXPECT_EQ(bare.summary->objType, UserActionsObjType::simpleInstruction);
    EXPECT_FALSE(bare.attributes);

    // The id is required and may not be null. The others show that leaving a field out is allowed
    // but a wrong type is not, even inside an array: a missing title is empty, a title of 5
    // throws.
    for (const char* broken : {R"({"title": "без id"})", R"({"id": null})", R"({"id": 1, "title": 5})",
                               R"({"id": 1, "tags": [1]})", R"({"id": 1, "status": 42})"})
        EXPECT_THROW(read(broken), json::ReadError) << broken;
}

TEST(CmsInstructionJson, WritesItsKeysInOrderAndLeavesOutWhatIsUnset) {
    CmsInstruction item;
    item.id = 3;
    item.title = QStringLiteral("Отпуск");
    item.contentType = CmsContentType::simpleInstruction;
    const std::string written = bj::serialize(item.toJson());
    const std::vector<std::string> order = {"\"id\"", "\"title\"", "\"section\"", "\"isImportant\"", "\"tags\"",
                                            "\"canBeShared\"", "\"type\"", "\"status\"", "\"summary\""};
    std::size_t at = 0;
    for (const std::string& key : order) {
        // The search starts where the previous key was found, so a key written too early is not
        // found and the test stops there. Comparing parsed JSON would not notice the order.
        const std::size_t found = written.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in " << written;
        at = found;
    }
    for (const char* absent : {"\"author\"", "\"comment\"", "\"additionalAttributes\"", "\"publishDate\""})
        EXPECT_EQ(written.find(absent), std::string::npos) << absent;
    // What was written must be readable again, so the fields left out above cannot be ones the
    // reader insists on.
    EXPECT_EQ(read(written).title, item.title);
}

TEST(CmsInstructionsBodies, EachCallerSendsItsPageFiltersAndSorts) {
    using Query = CmsInstructionsRepository::ListQuery;
    // The queries set only what differs from the defaults, page 0 and size 10. The caller's sort
    // goes in front of the fixed pair, pinned first and then newest. Unset filters are left out of
    // the body rather than sent empty, and a single status is sent as an array.
    Query full;
    full.page = 2;
    full.sort = {Sort{QStringLiteral("ASC"), QStringLiteral("status")}};
    Query main;
    main.limit = 2;
    main.isMainPage = true;
    main.status = CmsPublishStatus::publish;
    // One entry and no filter are enough: the pinned-first sort puts the pinned instruction at the
    // front.
    Query salary;
    salary.limit = 1;
    const struct {
        const char* name;
        Query query;
        const char* body;
    } cases[] = {
        {"the full list", full,
         R"({"contentInfo":{"type":"simpleInstruction"},"pageInfo":{"page":2,"size":10,"sort":[
             {"direction":"ASC","field":"status"},{"direction":"DESC","field":"isPinned"},
             {"direction":"DESC","field":"publishDate"}]}})"},
        {"the main page", main,
         R"({"contentInfo":{"type":"simpleInstruction","isMainPage":true,"status":["PUBLISH"]},"pageInfo":{"page":0,
             "size":2,"sort":[{"direction":"DESC","field":"isPinned"},{"direction":"DESC","field":"publishDate"}]}})"},
        {"the salary card", salary,
         R"({"contentInfo":{"type":"simpleInstruction"},"pageInfo":{"page":0,"size":1,"sort":[
             {"direction":"DESC","field":"isPinned"},{"direction":"DESC","field":"publishDate"}]}})"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(testsupport::jsonEquals(c.body, bj::serialize(CmsInstructionsRepository::listBody(c.query))))
            << c.name;
    // A lookup by id has another shape than the lists: the page size is called `limit` here, and
    // no sort is sent.
    EXPECT_TRUE(testsupport::jsonEquals(
        R"({"contentInfo":{"id":42,"type":"simpleInstruction"},"pageInfo":{"page":0,"limit":1}})",
        bj::serialize(NewCmsRepository::contentByIdBody(42, CmsContentType::simpleInstruction))));
}

TEST(EmployeeStepsTable, NineStepsInTheCycleOfPlacesAndOneOpenAtATime) {
    const QList<EmployeeStep>& steps = EmployeeSteps::values();
    ASSERT_EQ(steps.size(), EmployeeSteps::kCount);
    const StepAlign cycle[] = {StepAlign::left, StepAlign::right, StepAlign::centre};
    for (int i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].index, i);
        // Places repeat every three steps, so index 5 gives 5 % 3 = 2, the centre.
        EXPECT_EQ(steps[i].align, cycle[i % 3]) << i;
    }
    EXPECT_EQ(steps.first().title, QStringLiteral("Общая информация"));
    EXPECT_EQ(steps.last().title, QStringLiteral("Оценка результатов адаптации"));
    // With `passed` steps done, a lower index is passed, the equal one is open and a higher one is
    // blocked. With 4 done, step 3 is passed and step 4 open. A count above the number of steps,
    // such as 12, leaves the last step passed.
    const struct {
        int index, passed;
        StepStatus status;
    } statuses[] = {{0, 0, StepStatus::open}, {1, 0, StepStatus::blocked}, {3, 4, StepStatus::passed},
                    {4, 4, StepStatus::open}, {8, 12, StepStatus::passed}};
    for (const auto& s : statuses)
        EXPECT_EQ(stepStatus(s.index, s.passed), s.status) << s.index << " of " << s.passed;
}

} // namespace
} // namespace zanth::information

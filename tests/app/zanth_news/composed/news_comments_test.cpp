#include "news_stand.h"

#include "zanth_news/repository/cms_comments_repository.h"

#include <gtest/gtest.h>

namespace zanth::news::testing {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

inline const QString kHistory = QStringLiteral("/lumo-history-comments-backend/api/v1/history");

class NewsComments : public NewsStand {
protected:
    CmsCommentsRepository& comments() { return registry().get<CmsCommentsRepository>(); }
    void scriptHistory(const QString& path, const bj::value& reply) {
        testsupport::StandScript script;
        script.method = QStringLiteral("POST");
        script.path = kHistory + path;
        script.json = bj::serialize(reply);
        stand.script(script);
    }
};

TEST_F(NewsComments, TheSearchAndTheNewCommentSendTheServicesBodies) {
    ASSERT_TRUE(runSync(comments().fetchComments(123, 0)).isSuccess());
    const auto added = runSync(comments().createComment(1001, QStringLiteral(" hi ")));
    ASSERT_TRUE(added.isSuccess()) << added.errorMessage().toStdString();
    const auto searches = stand.requests(kHistory + QStringLiteral("/search"));
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].query, QStringLiteral("mobile=true"));
    EXPECT_EQ(searches[0].body.toStdString(),
              R"({"historyInfo":{"objType":"news","objId":"123","systemCode":"lumo-cms"},)"
              R"("pageInfo":{"page":0,"size":50,"sort":[{"direction":"DESC","field":"created"}]}})");
    const auto adds = stand.requests(kHistory + QStringLiteral("/add"));
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_TRUE(adds[0].query.isEmpty());
    EXPECT_EQ(adds[0].body.toStdString(),
              R"({"systemCode":"lumo-cms","text":" hi ","objType":"news","objId":"1001","type":"COMMENT"})");
    // The service's comment: awaiting moderation, by the caller.
    EXPECT_EQ(added.data->status, CmsCommentStatus::pending);
    EXPECT_EQ(added.data->text, QStringLiteral(" hi "));
    EXPECT_TRUE(added.data->isMine(QStringLiteral("ivan.petrov@go.lumo.test"), std::nullopt));
    EXPECT_FALSE(added.data->isMine(QStringLiteral("anna.sokolova@go.lumo.test"), std::nullopt));
}

TEST_F(NewsComments, TheStandKeepsAnItemsCommentsNewestFirstAndModeratesThem) {
    const auto first = runSync(comments().fetchComments(1001, 0));
    ASSERT_TRUE(first.isSuccess()) << first.errorMessage().toStdString();
    const QList<CmsComment>& held = *first.items;
    ASSERT_EQ(held.size(), 40);
    EXPECT_EQ(first.total, 0) << "the reply's paging is not passed on";
    QMap<CmsCommentStatus, int> statuses;
    for (int i = 0; i < held.size(); ++i) {
        ++statuses[held[i].status];
        ASSERT_TRUE(held[i].userDto) << i;
        EXPECT_FALSE(held[i].userDto->name.isEmpty()) << "written by an employee of the directory";
        if (i > 0)
            EXPECT_GE(*held[i - 1].created, *held[i].created) << "newest first";
    }
    EXPECT_EQ(statuses.value(CmsCommentStatus::published), 37);
    EXPECT_EQ(statuses.value(CmsCommentStatus::pending), 2);
    EXPECT_EQ(statuses.value(CmsCommentStatus::rejected), 1);
    EXPECT_TRUE(runSync(comments().fetchComments(1001, 1)).items->isEmpty());
    EXPECT_TRUE(runSync(comments().fetchComments(1033, 0)).items->isEmpty());

    const auto added = runSync(comments().createComment(1001, QStringLiteral("Мой комментарий")));
    ASSERT_TRUE(added.isSuccess());
    const auto again = runSync(comments().fetchComments(1001, 0));
    ASSERT_EQ(again.items->size(), 41);
    EXPECT_EQ(again.items->first().text, QStringLiteral("Мой комментарий"));
    EXPECT_EQ(again.items->first().status, CmsCommentStatus::pending);
    stand.control("PUT", QStringLiteral("/_stand/comments/%1/publish").arg(*added.data->id));
    EXPECT_EQ(runSync(comments().fetchComments(1001, 0)).items->first().status, CmsCommentStatus::published);
}

TEST_F(NewsComments, ACommentReadsItsDefaultsAndOddValuesWithoutFailing) {
    struct Case {
        const char* what;
        bj::object json;
        CmsCommentStatus status;
        UserActionsType type;
        bool mine;
    };
    const bj::object ivan{{"userPrincipalName", "ivan.petrov@go.lumo.test"}, {"firstName", "Иван"}};
    const Case cases[] = {
        {"nothing but a text", {{"text", "x"}}, CmsCommentStatus::pending, UserActionsType::comment, false},
        {"an unknown status and type", {{"status", "HIDDEN"}, {"type", "poke"}}, CmsCommentStatus::pending,
         UserActionsType::view, false},
        {"published, by the signed-in user", {{"status", "PUBLISHED"}, {"type", "COMMENT"}, {"userDto", ivan}},
         CmsCommentStatus::published, UserActionsType::comment, true},
        {"an author that is a text", {{"status", "REJECTED"}, {"userDto", "ivan.petrov@go.lumo.test"}},
         CmsCommentStatus::rejected, UserActionsType::comment, false},
        {"a 1 MB text", {{"text", std::string(1 << 20, 'a')}}, CmsCommentStatus::pending, UserActionsType::comment,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CmsComment comment = CmsComment::fromJson(c.json);
        EXPECT_EQ(comment.status, c.status);
        EXPECT_EQ(comment.type, c.type);
        EXPECT_EQ(comment.objType, UserActionsObjType::news);
        EXPECT_EQ(comment.systemCode, SystemCode::LUMO_CMS);
        ASSERT_TRUE(comment.created) << "the time of reading stands in";
        EXPECT_EQ(comment.isMine(QStringLiteral("ivan.petrov@go.lumo.test"), std::nullopt), c.mine);
        if (const auto* text = c.json.if_contains("text"))
            EXPECT_EQ(comment.text.size(), qsizetype(text->as_string().size()));
    }
    EXPECT_EQ(toText(CmsCommentStatus::published), QStringLiteral("CmsCommentStatus.published"));
}

TEST_F(NewsComments, RepliesOfTheWrongShapeAreFailuresWithTheirTextAndBigOnesLoadWhole) {
    scriptHistory(QStringLiteral("/add"), bj::object{{"success", true}, {"errors", bj::array()}});
    const auto empty = runSync(comments().createComment(1001, QStringLiteral("текст")));
    EXPECT_FALSE(empty.isSuccess()) << "a success without the comment is none";
    EXPECT_EQ(empty.errorMessage(), QStringLiteral("Не удалось добавить комментарий к новости"));

    scriptHistory(QStringLiteral("/search"), bj::object{{"errors", bj::array()}});
    const auto bare = runSync(comments().fetchComments(1001, 0));
    ASSERT_TRUE(bare.isSuccess()) << "no \"success\" counts as one";
    EXPECT_TRUE(bare.items->isEmpty());

    scriptHistory(QStringLiteral("/search"), bj::object{{"success", true}, {"data", bj::array{bj::object{{"id", "один"}}}}});
    const auto textId = runSync(comments().fetchComments(1001, 0));
    EXPECT_FALSE(textId.isSuccess());
    EXPECT_TRUE(textId.errorMessage().startsWith(QStringLiteral("Не удалось загрузить комментария для новости")))
        << textId.errorMessage().toStdString();

    bj::array many;
    for (int i = 0; i < 10000; ++i)
        many.push_back(bj::object{{"id", i}, {"status", "PUBLISHED"}, {"text", "Комментарий"}});
    scriptHistory(QStringLiteral("/search"), bj::object{{"success", true}, {"data", many}});
    const auto all = runSync(comments().fetchComments(1001, 0));
    ASSERT_TRUE(all.isSuccess());
    EXPECT_EQ(all.items->size(), 10000);
}

} // namespace
} // namespace zanth::news::testing

/*
 * Checks news comments in two layers against the stand: first the repository, with the bodies it
 * sends and the replies it accepts or refuses, then the stores built on it, with paging, sending
 * and readiness. The second fixture extends the first and shares its scripted replies. Scripted
 * replies replace the stand's own data where a test needs odd shapes or exact ids; otherwise the
 * stand's items answer. Calls are run to their end with runSync, so results and the request log
 * can be read straight afterwards.
 */
#include "news_stand.h"

#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_news/repository/cms_comments_repository.h"
#include "zanth_news/stores/cms_comments_state.h"
#include "zanth_news/stores/news_comments_state.h"

#include <gtest/gtest.h>

namespace zanth::news::testing {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

inline const QString kHistory = QStringLiteral("/lumo-history-comments-backend/api/v1/history");

class NewsComments : public NewsStand {
protected:
    CmsCommentsRepository& comments() { return registry().get<CmsCommentsRepository>(); }
    // The path is only the tail, "/search" or "/add". The script has to be in place before the
    // call it should answer.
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
    // The whole text is compared, so key order and value types count: the numeric id 123 must go
    // out as the text "123".
    EXPECT_EQ(searches[0].body.toStdString(),
              R"({"historyInfo":{"objType":"news","objId":"123","systemCode":"lumo-cms"},)"
              R"("pageInfo":{"page":0,"size":50,"sort":[{"direction":"DESC","field":"created"}]}})");
    const auto adds = stand.requests(kHistory + QStringLiteral("/add"));
    ASSERT_EQ(adds.size(), 1u);
    // Only the search carries mobile=true; adding a comment sends no query at all.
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
    // This refers into first, which therefore has to stay alive as long as held is used.
    const QList<CmsComment>& held = *first.items;
    ASSERT_EQ(held.size(), 40);
    EXPECT_EQ(first.total, 0) << "the reply's paging is not passed on";
    QMap<CmsCommentStatus, int> statuses;
    for (int i = 0; i < held.size(); ++i) {
        ++statuses[held[i].status];
        ASSERT_TRUE(held[i].userDto) << i;
        EXPECT_FALSE(held[i].userDto->name.isEmpty()) << "written by an employee of the directory";
        // The first comment has no predecessor to compare with. Equal times are allowed, so only a
        // later comment after an earlier one breaks the order.
        if (i > 0) {
            EXPECT_GE(*held[i - 1].created, *held[i].created) << "newest first";
        }
    }
    EXPECT_EQ(statuses.value(CmsCommentStatus::published), 37);
    EXPECT_EQ(statuses.value(CmsCommentStatus::pending), 2);
    EXPECT_EQ(statuses.value(CmsCommentStatus::rejected), 1);
    // All 40 comments fit on page 0, whose size is 50, so page 1 is empty but still a success with
    // a list. An item nobody commented on gives the same.
    EXPECT_TRUE(runSync(comments().fetchComments(1001, 1)).items->isEmpty());
    EXPECT_TRUE(runSync(comments().fetchComments(1033, 0)).items->isEmpty());

    const auto added = runSync(comments().createComment(1001, QStringLiteral("Мой комментарий")));
    ASSERT_TRUE(added.isSuccess());
    const auto again = runSync(comments().fetchComments(1001, 0));
    ASSERT_EQ(again.items->size(), 41);
    // The repository passes pending comments on; leaving them out of view is the page's work. The
    // new one comes first because the search asks for the newest first.
    EXPECT_EQ(again.items->first().text, QStringLiteral("Мой комментарий"));
    EXPECT_EQ(again.items->first().status, CmsCommentStatus::pending);
    // The control call plays the moderator. The next fetch must show the new status, so the
    // repository may not answer from an earlier reply.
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
    // An absent type reads as a comment, but an unknown one as a view, while the status falls back
    // to pending either way. The author given as plain text holds the very address isMine is asked
    // about and still does not match, since only an object is read as an author.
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
        if (const auto* text = c.json.if_contains("text")) {
            // The sizes can be compared because these texts are ASCII, where one byte becomes one
            // QString unit; the large one has 1 << 20 = 1048576 of them. Cyrillic text would give
            // different counts.
            EXPECT_EQ(comment.text.size(), qsizetype(text->as_string().size()));
        }
    }
    EXPECT_EQ(toText(CmsCommentStatus::published), QStringLiteral("CmsCommentStatus.published"));
}

TEST_F(NewsComments, RepliesOfTheWrongShapeAreFailuresWithTheirTextAndBigOnesLoadWhole) {
    // The two calls treat missing data differently: adding needs the created comment in the reply,
    // while a search without data is an empty list.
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
    // Only the beginning is fixed, so details of the failure may follow it.
    EXPECT_TRUE(textId.errorMessage().startsWith(QStringLiteral("Не удалось загрузить комментария для новости")))
        << textId.errorMessage().toStdString();

    // The reply brings far more than the 50 asked for. The repository must hand on all of them and
    // not cut the list to the page size.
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

namespace zanth::news::testing {
namespace {

class CommentStores : public NewsComments {
protected:
    // The store is returned without any comments loaded; a test has to run initialize or
    // loadComments on it itself.
    std::unique_ptr<CmsCommentsState> store(std::int64_t newsId) {
        auto made = std::make_unique<CmsCommentsState>(newsId, [] { return &registry().get<CmsCommentsRepository>(); });
        QCoreApplication::processEvents();
        return made;
    }
    // The page numbers are read back from the sent bodies in the order of the requests, so the
    // list shows both how many loads went out and which pages they asked for.
    std::vector<std::int64_t> askedPages() {
        std::vector<std::int64_t> pages;
        for (const auto& r : stand.requests(kHistory + QStringLiteral("/search")))
            pages.push_back(bj::parse(r.body.toStdString()).at("pageInfo").at("page").as_int64());
        return pages;
    }
    // The upper id is excluded: commentsPage(1, 51) brings ids 1 to 50, a full page.
    static bj::object commentsPage(int from, int to) {
        bj::array data;
        for (int id = from; id < to; ++id)
            data.push_back(bj::object{{"id", id}, {"status", "PUBLISHED"}, {"text", "Комментарий " + std::to_string(id)}});
        return bj::object{{"success", true}, {"data", data}};
    }
};

TEST_F(CommentStores, PagesFollowTheHeldCountAndEndOnceAPageBringsFewerThanFiftyNew) {
    // The stand's item holds 40: one request in all.
    auto held = store(1001);
    runSync(held->initialize());
    EXPECT_EQ(held->comments().size(), 40);
    EXPECT_FALSE(held->canLoadMore());
    EXPECT_EQ(askedPages(), (std::vector<std::int64_t>{0}));

    struct Step {
        int from, to;     // the ids the page brings
        int held;         // comments held after it
        bool canLoadMore; // after it
    };
    // The page asked for is the held count divided by 50, rounded down: 0, 50, 100 and 140 held
    // give pages 0, 1, 2 and 2. The third reply is a full page, but ids 91 to 100 are already
    // held, so it brings only 40 new ones, which makes 140 and ends the paging. The last step
    // shows that a direct load still asks and adds its ten.
    const Step steps[] = {{1, 51, 50, true}, {51, 101, 100, true}, {91, 141, 140, false}, {141, 151, 150, false}};
    // Drops the request of the first store, so the page list checked at the end belongs to the
    // second one alone.
    stand.clearRequests();
    auto paged = store(7);
    EXPECT_TRUE(paged->canLoadMore()) << "before the first page";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.from);
        scriptHistory(QStringLiteral("/search"), commentsPage(step.from, step.to));
        runSync(paged->loadComments());
        EXPECT_EQ(paged->comments().size(), step.held) << "a repeated id is held once";
        EXPECT_EQ(paged->canLoadMore(), step.canLoadMore);
    }
    EXPECT_EQ(askedPages(), (std::vector<std::int64_t>{0, 1, 2, 2}));
}

TEST_F(CommentStores, ASendTakesTheTextAsTypedAndOnlyAnAcceptedOneEmptiesTheField) {
    auto comments = store(1001);
    runSync(comments->initialize());
    ZanthTextFieldStateLocal& field = comments->field();
    field.setControllerText(QStringLiteral("   "));
    QCoreApplication::processEvents();
    EXPECT_FALSE(comments->isFormValidated());
    // Sending is called although the form is invalid: the store itself must refuse, without
    // relying on a disabled button.
    runSync(comments->addComment());
    EXPECT_TRUE(stand.requests(kHistory + QStringLiteral("/add")).empty()) << "spaces alone are no comment";

    scriptFailure(kHistory + QStringLiteral("/add"));
    field.setControllerText(QStringLiteral(" hi "));
    QCoreApplication::processEvents();
    ASSERT_TRUE(comments->isFormValidated());
    runSync(comments->addComment());
    EXPECT_FALSE(comments->error().isEmpty());
    EXPECT_FALSE(comments->hasJustSuccessfullyCompleted());
    EXPECT_EQ(field.text(), QStringLiteral(" hi ")) << "a failed send keeps the text";
    EXPECT_EQ(comments->comments().size(), 40);

    // The scripted failure was used up by the first send, so this one reaches the stand. The text
    // is not typed again, which is why a failed send must keep it; both attempts count among the
    // requests.
    runSync(comments->addComment());
    const auto adds = stand.requests(kHistory + QStringLiteral("/add"));
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(bj::parse(adds[1].body.toStdString()).at("text"), " hi ");
    EXPECT_TRUE(comments->hasJustSuccessfullyCompleted());
    EXPECT_TRUE(comments->error().isEmpty()) << "a send clears the earlier failure";
    ASSERT_EQ(comments->comments().size(), 41);
    // The store appends the comment it sent at the end of its list, whereas a fresh fetch would
    // return it first.
    EXPECT_EQ(comments->comments().last().status, CmsCommentStatus::pending) << "held though it awaits moderation";
    EXPECT_TRUE(field.text().isEmpty());
    runSync(comments->dispose());
}

TEST_F(CommentStores, ThePagesStoreIsReadyOnceItsItemIsCurrentAlsoWhenItWasNotFound) {
    NewsCommentsState::Collaborators c;
    c.repository = [] { return &registry().get<CmsCommentsRepository>(); };
    c.news = [] { return &registry().get<NewsState>(); };
    // The second id belongs to no item. Initialization must still complete, because the page tests
    // wait for this flag when opening and would otherwise run into their time limit; the comments
    // are then simply empty.
    for (std::int64_t id : {1001, 999999}) {
        SCOPED_TRACE(id);
        NewsCommentsState page(id, c);
        EXPECT_FALSE(page.isInitialized());
        runSync(page.initialize());
        EXPECT_TRUE(page.isInitialized());
        ASSERT_TRUE(page.commentsState());
        EXPECT_EQ(page.commentsState()->comments().size(), id == 1001 ? 40 : 0);
        if (id == 1001) {
            // Initializing the page's store also makes the item current in the shared item state,
            // which is checked only for the id that exists.
            ASSERT_TRUE(item().currentNews());
            EXPECT_EQ(item().currentNews()->id, 1001);
        }
        page.setScrollingDown(true);
        EXPECT_TRUE(page.isScrollingDown());
        runSync(page.dispose());
    }
}

} // namespace
} // namespace zanth::news::testing

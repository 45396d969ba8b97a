/*
 * Runs the voting pages against the stand through the cards, hearts, links and keys a user
 * touches, then checks what is drawn and which requests went out. A test builds a page from
 * context(), gives it to show(), which takes ownership, and spins the event loop in waitUntil()
 * until the answers are in. visible() and texts() read the widget tree. The page reaches the
 * repository and the ideas state through callbacks into the fixture, so both must outlive it, and
 * its navigation ends in recorded ids and statuses instead of another page.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/section_wrapper.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/kit/zanth_tag.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/json.h"
#include "zanth_ideas/pages/your_ideas_vote_pages.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_ideas/stores/your_ideas_vote_state.h"
#include "zanth_ideas/ui/vote_card.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QMap>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <map>
#include <memory>

namespace zanth::ideas {
namespace {

using testing_support::runSync;

// The votings' pages over the stand, driven by their own cards, hearts and links.
class VotingPagesOverStand : public testing_support::SignedInStand {
protected:
    // The base fixture goes first, since api() and userErrors() come from it. The ideas state
    // reaches the repository through a callback that reads the pointer when called.
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<IdeasRepository>(api(), userErrors());
        ideas = std::make_unique<YourIdeasState>(YourIdeasState::Collaborators{[this] { return repository.get(); }, [] {
            return IdeaViewer{QStringLiteral("ivan.petrov@go.lumo.test"), {}};
        }});
    }
    // What is called goes last: the page calls into the ideas state and the repository, and the
    // ideas state calls into the repository. Closing a page can also reset a list held in ideas,
    // so ideas has to be alive at that moment.
    void TearDown() override {
        page.reset();
        ideas.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    // Every lambda captures the fixture, so a page built from this context must be gone before the
    // fixture is.
    YourIdeasVotingContext context() {
        YourIdeasVotingContext c;
        c.kit = &kit;
        c.repository = [this] { return repository.get(); };
        c.ideasState = [this] { return ideas.get(); };
        c.openVote = [this](std::int64_t id) { openedVotes.push_back(id); };
        c.openAllVotings = [this](VoteStatus status) { openedLists.push_back(status); };
        c.openIdea = [this](std::int64_t id, IdeaPtr idea, VotePtr vote) {
            openedIdeas.push_back(id);
            handedIdea = idea;
            handedVote = vote;
        };
        return c;
    }
    // Takes ownership of the widget. The new page is already constructed when reset() deletes the
    // old one, so both share the fixture's state for a moment; after that, pointers to the old
    // page or its cards dangle. The fixed size keeps line breaks, and with them the truncation
    // checks, independent of any default size.
    void show(QWidget* widget) {
        page.reset(widget);
        page->resize(800, 1400);
        page->show();
    }
    // Gives up silently after 10 seconds, so callers check their condition again afterwards. The
    // five extra rounds let work queued by the last change, such as layout, run before the test
    // looks at the widgets.
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // isVisibleTo() asks whether a widget would show if the page did, so rows scrolled out of view
    // count while explicitly hidden ones do not. The default null name matches any object name.
    template <typename T>
    QList<T*> visible(const QString& name = {}) {
        QList<T*> found;
        for (T* w : page->findChildren<T*>(name))
            if (w->isVisibleTo(page.get()))
                found << w;
        return found;
    }
    // Serves lookups and failure messages alike: printed as one joined line, it shows what the
    // page held when an expected card or label did not come.
    QStringList texts() {
        QStringList all;
        for (TextView* view : visible<TextView>())
            all << view->text();
        return all;
    }

    KitContext kit;
    std::unique_ptr<IdeasRepository> repository;
    std::unique_ptr<YourIdeasState> ideas;
    std::unique_ptr<QWidget> page;
    // Filled by the callbacks of context(), one entry per call, so a size of 1 also proves that
    // nothing fired twice.
    std::vector<std::int64_t> openedVotes;
    std::vector<VoteStatus> openedLists;
    std::vector<std::int64_t> openedIdeas;
    // Overwritten by each openIdea call, unlike the id vectors, which grow.
    IdeaPtr handedIdea;
    VotePtr handedVote;
};

TEST_F(VotingPagesOverStand, TheTabShowsThreeCardsOfEachStatusAndItsLinksAndCardsOpenWhereTheyLead) {
    show(new YourIdeasVotingPage(context()));
    // The page is shown before this load runs, so the cards have to appear in reaction to the
    // state, not from data present at construction.
    runSync(ideas->topVotesState().initialize());
    waitUntil([this] { return visible<VoteCard>().size() == 6; });
    // The stand holds 4 running and 23 finished votings.
    ASSERT_EQ(visible<VoteCard>().size(), 6);
    auto* running = page->findChild<ZanthSectionWrapper*>(QStringLiteral("YourIdeasVotingPage__topVotes-active"));
    auto* finished = page->findChild<ZanthSectionWrapper*>(QStringLiteral("YourIdeasVotingPage__topVotes-completed"));
    ASSERT_TRUE(running && finished);
    // Six cards in all would also fit a split of four and two, so the sections are counted apart.
    EXPECT_EQ(running->findChildren<VoteCard*>().size(), 3);
    EXPECT_EQ(finished->findChildren<VoteCard*>().size(), 3);
    for (VoteCard* card : running->findChildren<VoteCard*>()) {
        ASSERT_TRUE(card->dateLabel());
        EXPECT_EQ(card->dateColour(), QColor(0x6D, 0xAB, 0xF3)) << "a running voting's date is blue";
        EXPECT_FALSE(card->votedLine());
    }
    for (VoteCard* card : finished->findChildren<VoteCard*>())
        EXPECT_NE(card->dateColour(), QColor(0x6D, 0xAB, 0xF3)) << "a finished one's is grey";
    ASSERT_TRUE(finished->link());
    finished->link()->trigger();
    ASSERT_EQ(openedLists.size(), 1u);
    EXPECT_EQ(openedLists[0], VoteStatus::completed);
    // The expected id is read from the tapped card itself, so the check does not depend on the
    // order in which the stand lists its votings.
    VoteCard* first = running->findChildren<VoteCard*>().first();
    first->surface()->trigger();
    ASSERT_EQ(openedVotes.size(), 1u);
    EXPECT_EQ(openedVotes[0], first->vote()->id);
}

TEST_F(VotingPagesOverStand, ARunningVotingHidesCountsUntilTheUserVotesAndTheVoteRaisesTheSharedTotal) {
    auto* voting = new YourIdeasVotePage(context(), 8);
    show(voting);
    waitUntil([this] { return visible<VoteIdeaCard>().size() == 12; });
    ASSERT_EQ(visible<VoteIdeaCard>().size(), 12) << texts().join('|').toStdString();
    for (VoteIdeaCard* card : visible<VoteIdeaCard>()) {
        EXPECT_TRUE(card->canVote());
        EXPECT_FALSE(card->countView()->isVisibleTo(card)) << "no count before the user's vote";
    }
    // Keeps the shared voting, not a snapshot, so later reads of totalLikes() see the change made
    // by the tap; total is the plain number from before it.
    const VotePtr vote = voting->state().vote();
    const std::int64_t total = vote->totalLikes();
    VoteIdeaCard* card = visible<VoteIdeaCard>().first();
    ASSERT_TRUE(card->heartButton()->trigger());
    // A second tap while the first is on its way casts nothing more.
    card->heartButton()->trigger();
    // Reads the stand's record of requests, so it counts what really arrived there and not what
    // the state believes it sent.
    const auto saves = [this] {
        int found = 0;
        for (const auto& r : stand.requests())
            if (r.method == QStringLiteral("PUT") && r.path.endsWith(QStringLiteral("/events/save")))
                ++found;
        return found;
    };
    // The counts change at once; the request follows.
    EXPECT_EQ(vote->totalLikes(), total + 1);
    // Both conditions are needed: isLoading() alone may be false before the request has gone out,
    // and a recorded save alone does not mean its reply has been handled.
    waitUntil([&] { return saves() > 0 && !voting->state().isLoading(); });
    EXPECT_EQ(vote->totalLikes(), total + 1);
    // Looked up afresh, so the checks do not rely on the earlier card widget surviving the update.
    card = visible<VoteIdeaCard>().first();
    EXPECT_TRUE(card->heart()->isFilled());
    EXPECT_TRUE(card->countView()->isVisibleTo(card));
    EXPECT_FALSE(card->canVote());
    auto* totalCount = page->findChild<TextView*>(QStringLiteral("YourIdeasVotePage__totalCount"));
    ASSERT_TRUE(totalCount);
    EXPECT_EQ(totalCount->text(), vote->totalLikesCompact());
    // Checked after the reply has been handled; a save sent by the second tap would make this 2.
    EXPECT_EQ(saves(), 1);

    // A tap elsewhere on a card opens the idea with a stand-in and the voting.
    visible<VoteIdeaCard>().at(1)->surface()->trigger();
    ASSERT_EQ(openedIdeas.size(), 1u);
    ASSERT_TRUE(handedIdea);
    EXPECT_EQ(handedIdea->id, openedIdeas[0]);
    // The callback must hand over the voting the page itself holds, whose total already includes
    // the new vote.
    EXPECT_EQ(handedVote, vote);
}

TEST_F(VotingPagesOverStand, AFinishedVotingShowsItsWinnersWithSharedPlacesAndADraftOnlyItsRows) {
    auto* voting = new YourIdeasVotePage(context(), 9);
    show(voting);
    waitUntil([this] { return !visible<VoteIdeaCard>().isEmpty(); });
    QStringList places;
    for (VoteIdeaCard* card : visible<VoteIdeaCard>()) {
        EXPECT_FALSE(card->canVote());
        EXPECT_TRUE(card->countView()->isVisibleTo(card));
        // The dash keeps one entry per card, so a card without a place shows up as a mismatch
        // instead of shortening the list.
        places << (card->placeView() ? card->placeView()->text() : QStringLiteral("-"));
    }
    // Four cards share three places: the two tied cards are both second, and the next one is
    // third, not fourth.
    EXPECT_EQ(places, (QStringList{"1-е место", "2-е место", "2-е место", "3-е место"}));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("YourIdeasVotePage__contentWinners")));

    // Deletes the finished voting's page, so the voting pointer above must not be used from here
    // on.
    show(new YourIdeasVotePage(context(), 7)); // a draft
    // filter() finds the phrase inside a longer text, while the contains() checks below compare
    // whole labels.
    waitUntil([this] { return !texts().filter(QStringLiteral("Идеи для регионов")).isEmpty(); });
    EXPECT_TRUE(visible<VoteIdeaCard>().isEmpty());
    EXPECT_FALSE(texts().contains(QStringLiteral("Список идей в голосовании")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Статус голосования")));
}

TEST_F(VotingPagesOverStand, ANameOf110CharactersOrMoreHasReadMoreUntilTapped) {
    struct Case {
        int length;
        bool readMore;
        bool viaKeyboard;
    };
    // A real phrase cut to length, so that the lines break at words as a real name does.
    const auto nameOf = [](int length) {
        QString text;
        // The phrase is 42 characters, so a length of 109 takes three rounds (126), is cut to 108
        // and gets the mark as its 109th character. The mark also keeps the name from ending in a
        // blank, which is what the 108th character is here.
        while (text.size() < length)
            text += QStringLiteral("Лучшие идеи по экономии ресурсов в офисах ");
        return text.left(length - 1) + QStringLiteral("!");
    };
    // 109 and 110 stand on either side of the limit; 400 is long enough to be certain of
    // truncation and takes the keyboard route.
    for (const Case c : {Case{109, false, false}, Case{110, true, false}, Case{400, true, true}}) {
        const QString name = nameOf(c.length);
        ASSERT_EQ(name.size(), c.length);
        boost::json::object vote{{"id", 50},          {"name", json::fromQString(name)},
                                 {"description", ""}, {"status", "DRAFT"},
                                 {"type", "AWARD"},   {"ideas", boost::json::array{}}};
        // The reply differs for each case while the path stays the same, so the handle is kept to
        // take this script away before the next case adds its own.
        const auto scripted = stand.script({.method = QStringLiteral("GET"),
                                            .path = QStringLiteral("/idea-kvarzel/api/v1/vote/50"),
                                            .json = boost::json::serialize(boost::json::object{{"data", vote}}),
                                            .times = 0});
        auto* voting = new YourIdeasVotePage(context(), 50);
        show(voting);
        // Finds the view by its whole text, which works for a truncated name too: text() still
        // returns the full string while fewer lines are drawn. It searches anew at each call, so
        // it holds no pointer to a view that opening the name might replace.
        const auto nameView = [&]() -> TextView* {
            for (TextView* view : visible<TextView>())
                if (view->text() == name)
                    return view;
            return nullptr;
        };
        waitUntil([&] { return !voting->state().isLoading() && nameView(); });
        ASSERT_TRUE(nameView()) << c.length << ": " << texts().join('|').toStdString();
        const auto more = visible<FlatTextButton>(QStringLiteral("YourIdeasVotePage__readMore"));
        ASSERT_EQ(more.size(), c.readMore ? 1 : 0) << c.length;
        if (c.readMore) {
            EXPECT_EQ(more[0]->accessibleName(), QStringLiteral("Подробнее →"));
            // Whether 110 characters overflow depends on font and width, so truncation is asserted
            // just for the long case.
            if (c.length > 200) {
                EXPECT_TRUE(nameView()->isTruncated()) << "a long name keeps to two lines until opened";
            }
            if (c.viaKeyboard) {
                more[0]->setFocus();
                // sendEvent() delivers at once and does not take ownership, so the event can live
                // on the stack.
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(more[0], &enter);
            } else {
                ASSERT_TRUE(more[0]->trigger());
            }
            waitUntil([&] { return visible<FlatTextButton>(QStringLiteral("YourIdeasVotePage__readMore")).isEmpty(); });
            EXPECT_TRUE(visible<FlatTextButton>(QStringLiteral("YourIdeasVotePage__readMore")).isEmpty()) << c.length;
            ASSERT_TRUE(nameView()) << c.length;
            EXPECT_FALSE(nameView()->isTruncated()) << c.length << ": the whole name shows once opened";
        } else {
            EXPECT_FALSE(nameView()->isTruncated()) << c.length << ": a shorter name shows whole at once";
        }
        stand.removeScript(scripted);
    }
}

TEST_F(VotingPagesOverStand, AFinishedVotingsTagReadsWellOnThePagesGreyInBothThemes) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        // Set before the page is built, so that its widgets are created under the theme being
        // measured.
        kit.setBrightness(brightness);
        auto* voting = new YourIdeasVotePage(context(), 9);
        show(voting);
        waitUntil([this] { return !visible<ZanthTag>(QStringLiteral("YourIdeasVotePage__status")).isEmpty(); });
        const auto tags = visible<ZanthTag>(QStringLiteral("YourIdeasVotePage__status"));
        ASSERT_EQ(tags.size(), 1);
        ZanthTag* tag = tags[0];
        ASSERT_TRUE(tag->text());
        EXPECT_EQ(tag->text()->text(), QStringLiteral("Голосование завершено"));
        // The wash is the colour the tag paints most.
        const QImage drawn = tag->grab().toImage();
        QMap<QRgb, int> painted;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                ++painted[drawn.pixel(x, y)];
        // Picks the most frequent colour. value() gives 0 for a colour that was not painted, so
        // the first entry replaces the initial 0 unless it is that very colour; on a tie the
        // earlier key stays.
        QRgb wash = 0;
        for (auto it = painted.cbegin(); it != painted.cend(); ++it)
            if (it.value() > painted.value(wash))
                wash = it.key();
        const Argb page = kit.theme().colors().scaffoldBackground;
        const Argb text = tag->text()->style().colour.rgba();
        const bool dark = brightness == Brightness::dark;
        // The text has to be read, so its bound against the wash is much higher than the wash's
        // against the page, which merely has to be told apart.
        EXPECT_GE(contrastRatio(text, wash), 4.5) << (dark ? "dark" : "light");
        EXPECT_GE(contrastRatio(wash, page), 1.2) << (dark ? "dark" : "light") << ": the tag stands out of the page";
    }
}

TEST_F(VotingPagesOverStand, AVotingOfFiveThousandIdeasOpensAndOneVoteMovesOnlyItsCounts) {
    constexpr int kIdeas = 5000;
    boost::json::array full;
    boost::json::array ids;
    std::int64_t total = 0;
    for (int i = 1; i <= kIdeas; ++i) {
        // Likes run 1 to 6 and then 0, over and over: 714 full rounds of 21 plus 1 and 2 make a
        // total of 14997, which the vote below states as its totalLikes.
        const int likes = i % 7;
        total += likes;
        ids.push_back(i);
        full.push_back(boost::json::object{
            {"id", i},
            {"name", json::fromQString(QStringLiteral("Идея %1").arg(i))},
            {"description", "Описание"},
            {"summary", boost::json::object{{"objId", std::to_string(i)}, {"objType", "idea"}, {"likesCount", likes}, {"isLiked", false}}}});
    }
    const boost::json::object vote{{"id", 61},      {"name", "Большое голосование"}, {"description", ""},
                                   {"status", "ACTIVE"}, {"type", "AWARD"},        {"prizePlaces", 3},
                                   {"totalLikes", total}, {"ideas", ids},          {"ideasFull", full}};
    stand.script({.method = QStringLiteral("GET"), .path = QStringLiteral("/idea-kvarzel/api/v1/vote/61"),
                  .json = boost::json::serialize(boost::json::object{{"data", vote}}), .times = 0});
    auto* voting = new YourIdeasVotePage(context(), 61);
    show(voting);
    // The voting may still be null while loading, so it is tested before its ideas are counted.
    waitUntil([&] { return !voting->state().isLoading() && voting->state().vote() &&
                           voting->state().vote()->ideas().size() == kIdeas; });
    const VotePtr shared = voting->state().vote();
    ASSERT_TRUE(shared);
    ASSERT_EQ(shared->ideas().size(), kIdeas);
    EXPECT_EQ(shared->totalLikes(), total);
    // Returns a copy keyed by idea id, so before and after can be compared even if the vote
    // reorders the ideas. An idea without a summary counts as 0.
    const auto likesOf = [&] {
        std::map<std::int64_t, std::int64_t> likes;
        for (const VoteIdea& idea : shared->ideas())
            likes[idea.id] = idea.summary ? idea.summary->likesCount() : 0;
        return likes;
    };
    const auto before = likesOf();
    waitUntil([this] { return !visible<VoteIdeaCard>().isEmpty(); });
    ASSERT_FALSE(visible<VoteIdeaCard>().isEmpty());
    VoteIdeaCard* card = visible<VoteIdeaCard>().first();
    ASSERT_TRUE(card->heartButton()->trigger());
    waitUntil([&] { return !voting->state().isLoading() && shared->totalLikes() == total + 1; });
    EXPECT_EQ(shared->totalLikes(), total + 1);
    const auto after = likesOf();
    int moved = 0;
    for (const auto& [id, likes] : after) {
        // at() throws for an id that was not there before, so an idea added by the update fails
        // the test as well.
        const std::int64_t change = likes - before.at(id);
        EXPECT_TRUE(change == 0 || change == 1) << "idea " << id << " moved by " << change;
        moved += change != 0 ? 1 : 0;
    }
    // Together with the 0-or-1 check above, this ties the total's rise from 14997 to 14998 to a
    // single idea.
    EXPECT_EQ(moved, 1);
}

TEST_F(VotingPagesOverStand, AnUnreadableIdIsVotingZeroWhichTheServiceLacks) {
    EXPECT_EQ(YourIdeasVotePage::parseVoteId(QStringLiteral("abc")), 0);
    EXPECT_EQ(YourIdeasVotePage::parseVoteId(QStringLiteral("8")), 8);
    auto* voting = new YourIdeasVotePage(context(), YourIdeasVotePage::parseVoteId(QStringLiteral("abc")));
    show(voting);
    // Checked before any waiting, so the heading has to come from the id alone and not from a
    // loaded voting.
    EXPECT_TRUE(texts().contains(QStringLiteral("Голосование № 0"))) << texts().join('|').toStdString();
    waitUntil([&] { return !voting->state().isLoading(); });
    EXPECT_TRUE(visible<VoteIdeaCard>().isEmpty());
}

TEST_F(VotingPagesOverStand, AllFinishedVotingsLoadPageByPageAsTheListScrolls) {
    auto* list = new YourIdeasAllVotingsPage(context(), VoteStatus::completed);
    show(list);
    auto* scroll = list->frame()->list();
    // The cap of 20 rounds ends the loop if the list stops growing short of 23; the size check
    // after it then reports the failure.
    for (int round = 0; round < 20 && ideas->allVotingsState().votes().size() < 23; ++round) {
        waitUntil([this] { return !ideas->allVotingsState().isLoading(); });
        // New rows raise the maximum, so going to the end again moves the bar and can ask for the
        // next portion. That is why the load is waited for first.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        waitUntil([this] { return !ideas->allVotingsState().isLoading(); });
    }
    EXPECT_EQ(ideas->allVotingsState().votes().size(), 23);
    waitUntil([this] { return visible<VoteCard>().size() == 23; });
    EXPECT_EQ(visible<VoteCard>().size(), 23);
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("YourIdeasAllVotingsPage__more"))) << "no row asks for more";
    int pages = 0;
    for (const auto& r : stand.requests())
        if (r.path.endsWith(QStringLiteral("/vote/list")))
            ++pages;
    // The 23 votings must arrive in exactly three list requests; a portion asked for twice while
    // scrolling would raise this.
    EXPECT_EQ(pages, 3);
    // Ivan voted in one of them.
    int counted = 0;
    for (VoteCard* card : visible<VoteCard>())
        counted += card->votedLine() ? 1 : 0;
    EXPECT_EQ(counted, 1);
    // The list state belongs to ideas, which stays alive here, so finding it empty shows that
    // closing the page cleared it. list and scroll dangle from this line on.
    page.reset();
    EXPECT_TRUE(ideas->allVotingsState().votes().isEmpty()) << "closing the page resets the list";
}

} // namespace
} // namespace zanth::ideas

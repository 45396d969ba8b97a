/*
 * Drives the navigation routines and the deep links against a working router and judges them by
 * the page stack, the location and the callbacks that fired. The table tests build a new rig for
 * each row, so no pages carry over from one row to the next. The deep-link test without a table of
 * rigs keeps one rig throughout, and its later checks rely on the location left by earlier steps.
 * Tests that read route names need a rig with a view; those that compare just the location do
 * without.
 */
#include "router_fixture.h"

#include "zanth_common/router/deep_links.h"
#include "zanth_common/router/redirects.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace zanth;
using namespace router_testing;

namespace {

// Makes one pass over the events already pending, so that work posted by a navigation has run
// before the stack is read. It does not wait for events that come later.
void settle() {
    QCoreApplication::processEvents();
}

// The messenger with the given rooms pushed, bottom first.
void openRooms(RouterRig& rig, const QStringList& rooms, const QStringList& tail = {}) {
    // Start comes first because it sets the bottom page, messenger_page, on which the pushes pile
    // up. Rooms are given in their path form, such as !r--s, since they are joined to the path
    // unchanged; tail holds whole locations.
    rig.router->start(QStringLiteral("/messenger"));
    for (const QString& room : rooms)
        await(rig.router->push(QStringLiteral("/messenger/room/") + room));
    // The tail goes on after the rooms, so its last entry is the page on top.
    for (const QString& location : tail)
        await(rig.router->push(location));
}

struct RoomCase {
    const char* name;
    QStringList rooms;
    QStringList tail;
    // Expected route names in the workspace, bottom first.
    QStringList after;
    QString location;
    // How many times the scroll callback must run: 1 where the room is already open, 0 where it is
    // opened with the event in its query.
    int scrolled;
};

} // namespace

// The id !r:s appears in paths as !r--s, with the colon written as two dashes. In the query key,
// %C3%AD is the UTF-8 form of an accented i, so a key spelled with a plain i would not match these
// locations.
TEST(Routines, goToRoomById) {
    const RoomCase cases[] = {
        {"not open: pushed",
         {},
         {},
         {"messenger_page", "room_page"},
         "/messenger/room/!r--s?%C3%ADnitialEventId=e1",
         0},
        {"under its details: popped back to",
         {"!r--s"},
         {"/messenger/room/!r--s/details"},
         {"messenger_page", "room_page"},
         "/messenger/room/!r--s",
         1},
        {"another room on top: replaced",
         {"!other--s"},
         {},
         {"messenger_page", "room_page"},
         "/messenger/room/!r--s?%C3%ADnitialEventId=e1",
         0},
        {"the same room on top: stays",
         {"!r--s"},
         {},
         {"messenger_page", "room_page"},
         "/messenger/room/!r--s",
         1},
    };
    for (const RoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        RouterRig rig;
        openRooms(rig, c.rooms, c.tail);
        int scrolled = 0;
        // When the room is already in the stack, the event goes to the callback and the location
        // gets no query. Otherwise the event travels in the query. With !other--s on top the stack
        // must still hold a single room_page, which tells a replace from a push.
        nav::goToRoomById(*rig.router, rig.workspaceObserver, QStringLiteral("!r:s"), QStringLiteral("e1"),
                          std::nullopt, {[&](const QString&, const QString& event) {
                              EXPECT_EQ(event, QStringLiteral("e1"));
                              ++scrolled;
                          }});
        settle();
        EXPECT_EQ(rig.workspaceNames(), c.after);
        EXPECT_EQ(rig.location(), c.location);
        // This lookup takes the id with its colon, not the path form used in the locations.
        EXPECT_TRUE(rig.workspaceObserver.isLastRoomPage(QStringLiteral("!r:s")));
        // The same room on top is neither pushed again nor scrolled by this routine's replace branch.
        EXPECT_EQ(scrolled, c.scrolled);
    }
}

TEST(Routines, goToOpenAttachedFiles) {
    // The URL ends with the file's name, so a.png yields the gallery entry ending in a.png that
    // the rows expect.
    const auto file = [](AttachedFileType type, const char* name) {
        return AttachedFile(QString::fromLatin1(name), 10, type,
                            QUrl(QStringLiteral("https://files.test/") + name));
    };
    const struct {
        const char* name;
        QList<AttachedFile> files;
        int initialIndex;
        QString snack;
        QList<QString> gallery;
        // The value -1 means that the gallery callback must not run, as the local index below
        // starts at -1 too.
        int galleryIndex;
        bool pdf;
    } cases[] = {
        {"nothing", {}, 0, {}, {}, -1, false},
        {"one document",
         {file(AttachedFileType::doc, "a.doc")},
         0,
         QStringLiteral("Данный файл нельзя просматривать на устройстве"),
         {},
         -1,
         false},
        {"one pdf", {file(AttachedFileType::pdf, "a.pdf")}, 0, {}, {}, -1, true},
        {"one image",
         {file(AttachedFileType::image, "a.png")},
         0,
         {},
         {"https://files.test/a.png"},
         0,
         false},
        {"three images",
         {file(AttachedFileType::image, "a.png"), file(AttachedFileType::image, "b.png"),
          file(AttachedFileType::image, "c.png")},
         2,
         {},
         {"https://files.test/a.png", "https://files.test/b.png", "https://files.test/c.png"},
         2,
         false},
        {"two images and a pdf",
         {file(AttachedFileType::image, "a.png"), file(AttachedFileType::image, "b.png"),
          file(AttachedFileType::pdf, "c.pdf")},
         0,
         {},
         {},
         -1,
         false},
    };
    // One document gives a message, one PDF opens a page, and images alone open the gallery at the
    // initial index, 2 in the row with three. The mixed row expects none of these three, even
    // though it holds two images.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RouterRig rig;
        rig.router->start(QStringLiteral("/messenger"));
        QString snack;
        char32_t icon = 0;
        QList<QString> gallery;
        int galleryIndex = -1;
        nav::goToOpenAttachedFiles(*rig.router, c.files, c.initialIndex,
                                   {[&](const QString& text, char32_t glyph) {
                                        snack = text;
                                        icon = glyph;
                                    },
                                    [&](const QList<QString>& urls, int index) {
                                        gallery = urls;
                                        galleryIndex = index;
                                    }});
        EXPECT_EQ(snack, c.snack);
        // The icon arrives in the same callback as the text, so it is compared just for rows that
        // show a message.
        if (!snack.isEmpty()) {
            EXPECT_EQ(icon, char32_t(0xE96A));
        }
        EXPECT_EQ(gallery, c.gallery);
        EXPECT_EQ(galleryIndex, c.galleryIndex);
        // Comparing for equality also checks the rows with false: there pdf_view must not be the
        // current route.
        EXPECT_EQ(rig.router->isCurrentRoute(QStringLiteral("pdf_view")), c.pdf);
    }
}

TEST(Routines, goToProfileOnlyOnce) {
    RouterRig rig;
    rig.router->start(QStringLiteral("/messenger"));
    nav::goToProfile(*rig.router);
    // The second call finds the profile already open and must not add another page, so the stack
    // ends with two names, not three.
    nav::goToProfile(*rig.router);
    EXPECT_EQ(rig.workspaceNames(), (QStringList{"messenger_page", "profile"}));
}

TEST(Routines, namedNextKeepsTheQueryAndPopUntilStopsAtTheFirstPage) {
    RouterRig rig({.pin = true, .user = true, .unlocked = true, .initialized = false}, false);
    rig.router->start(QStringLiteral("/auth?next=%2Fservices%2Ftasks"));
    // The next value must come through still encoded once: %2Fservices%2Ftasks, neither decoded to
    // slashes nor encoded again to %252F.
    nav::goNamedNext(*rig.router, QStringLiteral("splash"));
    EXPECT_EQ(rig.location(), QStringLiteral("/splash?next=%2Fservices%2Ftasks"));

    RouterRig shown;
    openRooms(shown, {"a"}, {"/home/profile", "/home/profile/settings"});
    // No page bears this name, so the search pops what lies above the bottom page and stops there;
    // the workspace is never left empty.
    nav::popUntilRoute(*shown.router, NavigatorKind::workspace, QStringLiteral("no_such_page"));
    EXPECT_EQ(shown.workspaceNames(), QStringList{"messenger_page"});
}

TEST(Routines, simpleRoutinesReachTheirRoutes) {
    // Locations are compared as whole strings, so the order of the query keys counts: isAssistant,
    // structure, upn. The address a@b becomes a%40b, while nullopt leaves the upn key out
    // altogether.
    const struct {
        std::function<void(ZanthRouter&)> routine;
        const char* location;
    } cases[] = {
        {[](ZanthRouter& r) { nav::goToUserDetailsPage(r, QStringLiteral("a@b")); },
         "/contacts/all/user-detail?isAssistant=false&structure=true&upn=a%40b"},
        {[](ZanthRouter& r) { nav::goToUserDetailsPage(r, std::nullopt, true); },
         "/contacts/all/user-detail?isAssistant=true&structure=true"},
        {[](ZanthRouter& r) { nav::goToLNPassEntryPage(r); }, "/home/profile/settings/ln-set-pass/login"},
        {[](ZanthRouter& r) { nav::goToAllTasksPage(r, true); }, "/services/tasks"},
        {[](ZanthRouter& r) { nav::goToNewsItemDetailById(r, 7); }, "/services/news/news-detail/7"},
        {[](ZanthRouter& r) { nav::goToStoriesPage(r, 3); }, "/home/stories/3"},
        {[](ZanthRouter& r) { nav::goToBossSubordinatesPage(r); }, "/home/profile/boss/subordinates"},
        {[](ZanthRouter& r) { nav::goToQuizCoverPage(r, 5); }, "/services/quiz/quiz-cover/5"},
        {[](ZanthRouter& r) {
             // Just the day reaches the path, as year.month.day with leading zeros; the time 18:30
             // is dropped.
             nav::goToUnacceptedDazezEventsPage(r, QDateTime(QDate(2025, 3, 3), QTime(18, 30), Qt::LocalTime));
         },
         "/services/calendar/2025.03.03/unaccepted-events"},
    };
    for (const auto& c : cases) {
        RouterRig rig({}, false);
        rig.router->start(QStringLiteral("/messenger"));
        c.routine(*rig.router);
        EXPECT_EQ(rig.location(), QString::fromLatin1(c.location));
    }
}

namespace {

// The base is built before links, so the router and observer that links receives already exist.
// The counter is initialised after links, so the reset callback must not run while links is being
// constructed.
struct DeepRig : RouterRig {
    DeepLinks links{*router,
                    workspaceObserver,
                    {[] { return QStringLiteral("https://web.test"); },
                     [this] {
                         ++tabResets;
                         workspace.setInitialIndex();
                     }}};
    int tabResets = 0;
};

} // namespace

TEST(DeepLinks, pushLink) {
    const struct {
        const char* name;
        QStringList rooms;
        QStringList tail;
        const char* link;
        QStringList after;
        QString location;
        // Counts resets of the initial tab. The row with an equal path expects 1 although nothing
        // is pushed, whereas going back to an open room and ignoring a link both expect 0.
        int tabResets;
    } cases[] = {
        {"an open room is popped back to",
         {"!r--s"},
         {"/messenger/room/!r--s/details"},
         "https://web.test/messenger/room/!r--s",
         {"messenger_page", "room_page"},
         "/messenger/room/!r--s",
         0},
        {"a room not open is pushed",
         {},
         {},
         "https://web.test/messenger/room/!r--s",
         {"messenger_page", "room_page"},
         "/messenger/room/!r--s",
         1},
        {"an equal path with another query: not pushed",
         {},
         {"/services/tasks"},
         "https://web.test/services/tasks?view=list",
         {"messenger_page", "tasks_page"},
         "/services/tasks",
         1},
        {"a sign-in link is ignored", {}, {}, "https://web.test/login", {"messenger_page"}, "/messenger", 0},
        {"a foreign scheme is ignored", {}, {}, "javascript:alert(1)", {"messenger_page"}, "/messenger", 0},
        {"a broken link is ignored", {}, {}, "http://[", {"messenger_page"}, "/messenger", 0},
        {"an escaped slash stays in the id",
         {},
         {},
         "https://web.test/messenger/room/a%2Fb",
         {"messenger_page", "room_page"},
         "/messenger/room/a%2Fb",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeepRig rig;
        openRooms(rig, c.rooms, c.tail);
        // In the equal-path row the link adds view=list, yet the stack keeps one tasks_page and
        // the location keeps no query. For a%2Fb the escape must survive, as a decoded slash would
        // split the id into two path segments.
        rig.links.pushLink(QString::fromLatin1(c.link));
        settle();
        EXPECT_EQ(rig.workspaceNames(), c.after);
        EXPECT_EQ(rig.location(), c.location);
        EXPECT_EQ(rig.tabResets, c.tabResets);
    }
}

TEST(DeepLinks, goLinkAndTheTests) {
    DeepRig rig;
    rig.router->start(QStringLiteral("/services"));
    // A bare slash leads to /messenger, even from /services.
    rig.links.goLink(QStringLiteral("/"));
    EXPECT_EQ(rig.location(), QStringLiteral("/messenger"));
    rig.links.goLink(QStringLiteral("https://web.test/services/tasks"));
    EXPECT_EQ(rig.location(), QStringLiteral("/services/tasks"));
    // The location was set by the accepted link just above, so an ignored link shows itself by
    // leaving /services/tasks in place.
    for (const char* ignored : {"https://web.test/login", "", "javascript:alert(1)", "http://["}) {
        rig.links.goLink(QString::fromLatin1(ignored));
        EXPECT_EQ(rig.location(), QStringLiteral("/services/tasks")) << ignored;
    }
    EXPECT_EQ(rig.links.pageKeyDeepLinks(QStringLiteral("claims-page")), QStringLiteral("claims-page-dl-0"));

    const struct {
        const char* link;
        bool internal;
    } links[] = {{"https://web.test/messenger", true},
                 {"HTTPS://WEB.test/x", true},
                 {"http://web.test/messenger", false},
                 {"https://evil.example/?u=https://web.test/messenger", false},
                 {"https://web.test.evil.example/messenger", false},
                 {"javascript:alert(1)", false},
                 {"http://[", false},
                 {"", false}};
    // Scheme and host are compared without regard to case, but both must match in full: http does
    // not stand for https, a longer host that begins with web.test is refused, and so is the right
    // address inside another site's query.
    for (const auto& l : links)
        EXPECT_EQ(rig.links.isInternalLink(QString::fromLatin1(l.link)), l.internal) << l.link;
    EXPECT_TRUE(rig.links.isAllowedLink(QStringLiteral("/servicesanything")));
    // An absent link is refused, not treated as an empty path.
    EXPECT_FALSE(rig.links.isAllowedLink(std::nullopt));
    // The path alone is not enough: a foreign host or scheme never opens a screen.
    const struct {
        const char* link;
        bool allowed;
    } allowed[] = {{"/messenger/x", true},
                   {"https://web.test/messenger/x", true},
                   {"HTTPS://Web.Test/messenger/x", true},
                   {"https://evil.example/messenger/x", false},
                   {"https://web.test.evil.example/messenger/x", false},
                   {"http://web.test/messenger/x", false},
                   {"https://web.test:8443/messenger/x", false},
                   {"javascript:/messenger/x", false},
                   {"//evil.example/messenger/x", false},
                   {"file:///messenger/x", false}};
    // The port belongs to the comparison, so 8443 is refused on the right host. A link that starts
    // with two slashes names a host, not a local path, and is refused although it begins with a
    // slash.
    for (const auto& a : allowed)
        EXPECT_EQ(rig.links.isAllowedLink(QString::fromLatin1(a.link)), a.allowed) << a.link;
    // Both entry points must turn down links whose path alone might fit, so the location is still
    // the one reached earlier.
    rig.links.pushLink(QStringLiteral("https://evil.example/calendar"));
    rig.links.goLink(QStringLiteral("javascript:/calendar"));
    EXPECT_EQ(rig.location(), QStringLiteral("/services/tasks"));
    // Equality looks at the path and leaves out host and query: both sides reduce to /x.
    EXPECT_TRUE(DeepLinks::linksEquals(QStringLiteral("https://a/x?q=1"), QStringLiteral("/x")));
}

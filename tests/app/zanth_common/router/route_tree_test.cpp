/*
 * Checks the declared route table in both directions: from a route name and parameters to a
 * location, and from a location back to the route and its parameters. A hand-written list of names
 * and path patterns is the expected side; two helpers derive sample parameters and the finished
 * location from a pattern, so one list row drives the whole round trip. The other tests look at
 * what the round trip can't show: navigators, page kinds and flags, which route wins where several
 * could fit, and how special characters, empty values and unknown names are treated. The tests
 * share no state, since each one declares its own table.
 */
#include "zanth_common/router/route_tree.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace zanth;

namespace {

// One expected row. The location is the full path from the root, with ":name" standing for a
// parameter, and not the piece a route adds to its parent. Adding, renaming or moving a route
// means changing its row too, because the round trip compares the number of names as well as the
// paths.
struct Declared {
    const char* name;
    const char* location;
};

// Every route with the full location it is reached at.
const Declared kDeclared[] = {
    {"root", "/"},
    {"home_page", "/home"},
    {"profile", "/home/profile"},
    {"profile_settings", "/home/profile/settings"},
    {"home_settings", "/home/profile/settings/home"},
    {"calendar_calendar_view_settings_page", "/home/profile/settings/calendar-view-settings"},
    {"messenger_scale_settings_page", "/home/profile/settings/messenger-scale-settings"},
    {"theme_settings_page", "/home/profile/settings/theme-settings"},
    {"check_old_pin", "/home/profile/settings/edit-pin"},
    {"set_new_pin", "/home/profile/settings/set-pin"},
    {"l_n_pass_entry_page", "/home/profile/settings/ln-set-pass/:mode"},
    {"notices_settings", "/home/profile/settings/notices-settings/:tabKey"},
    {"favorites", "/home/profile/favorites/:tabKey"},
    {"promotional_rates", "/home/profile/promotional-rates"},
    {"promotional_rates_detail_page", "/home/profile/promotional-rates/:promotionalRateId"},
    {"promotional_rates_item_page",
     "/home/profile/promotional-rates/:promotionalRateId/:promotionalRateItemId"},
    {"feedback_page", "/home/profile/feed-back"},
    {"feedback_create_page", "/home/profile/feed-back/claim-creation"},
    {"feedback_detail_page", "/home/profile/feed-back/feedback-detail"},
    {"intros_page", "/home/profile/intros"},
    {"intros_messenger_page", "/home/profile/intros/intros-messenger"},
    {"cache_memory_page", "/home/profile/cache-memory-page"},
    {"assistants_page", "/home/profile/assistants"},
    {"assistants_picker_page", "/home/profile/assistants/add-assistants"},
    {"payslips", "/home/profile/payslips"},
    {"boss", "/home/profile/boss"},
    {"subordinates", "/home/profile/boss/subordinates"},
    {"analyze", "/home/profile/boss/analyze"},
    {"camera", "/home/camera"},
    {"stories_page", "/home/stories/:id"},
    {"messenger_page", "/messenger"},
    {"room_join", "/messenger/join/:link"},
    {"public_channels", "/messenger/publics"},
    {"room_invitations_page", "/messenger/invitations"},
    {"room_page", "/messenger/room/:roomId"},
    {"room_invite_links_page", "/messenger/room/:roomId/invite_links"},
    {"room_details_page", "/messenger/room/:roomId/details"},
    {"channel_edit_page", "/messenger/room/:roomId/details/edit"},
    {"room_members_page", "/messenger/room/:roomId/details/members"},
    {"add_new_user_contact_selection_page", "/messenger/room/:roomId/details/members/add-user"},
    {"room_members_moderators_page", "/messenger/room/:roomId/details/moderators"},
    {"add_moderators_contact_selection_page", "/messenger/room/:roomId/details/moderators/add-moderators"},
    {"invite_contact_selection_page", "/messenger/room/:roomId/details/invite"},
    {"available_folders", "/messenger/folders"},
    {"create_folder_page", "/messenger/folders/create"},
    {"edit_folder_page", "/messenger/folders/edit/:name"},
    {"create_channel_entry", "/messenger/channel-create-preview"},
    {"channel_creating_instruction", "/messenger/channel-create-preview/how-to-create"},
    {"channel_create_page", "/messenger/channel-create"},
    {"channel_select_moderators_page", "/messenger/channel-create/select-moderators"},
    {"channel_check_data_page", "/messenger/channel-create/channel-check-data"},
    {"contact_selection_page", "/messenger/contact-selection"},
    {"group_create_and_update_page", "/messenger/create-group"},
    {"contact_selection_create_group", "/messenger/create-group-contact-selection"},
    {"contact_selection_send_message", "/messenger/send-message-contact-selection"},
    {"archive_page", "/messenger/archive"},
    {"white_list_page", "/messenger/white_list"},
    {"room_attachment_dialog", "/messenger/show-attachment-files"},
    {"services_page", "/services"},
    {"dazez_calendar_day", "/services/calendar/:day"},
    {"UnacceptedEventsPage", "/services/calendar/:day/unaccepted-events"},
    {"mailbox_page", "/services/mailbox"},
    {"mailbox_message_page", "/services/mailbox/message"},
    {"news", "/services/news"},
    {"news_item_detail", "/services/news/news-detail/:id"},
    {"news_item_comments", "/services/news/news-detail/:id/news-item-comments"},
    {"news_by_tag_page", "/services/news/news-by-tag/:tag"},
    {"instruction_page", "/services/instruction/:id"},
    {"quizzes", "/services/quiz"},
    {"quiz_routing", "/services/quiz/quiz-routing"},
    {"quiz_item_cover", "/services/quiz/quiz-item-cover/:id"},
    {"quizItemV2detail", "/services/quiz/quiz-item-detail/:id"},
    {"quizItemV2results", "/services/quiz/quiz-item-results/:id"},
    {"quiz_cover", "/services/quiz/quiz-cover/:id"},
    {"quiz_detail", "/services/quiz/quiz-detail/:id"},
    {"quiz_results", "/services/quiz/quiz-results/:id"},
    {"assign_quiz_detail", "/services/quiz/assign-quiz-detail/:uuid"},
    {"quizzes_active_all", "/services/quiz/:active/:all"},
    {"quiz_item_cover_old", "/services/quiz/:active/:all/quiz-item-cover/:id"},
    {"quizItemV2detail_old", "/services/quiz/:active/:all/quiz-item-detail/:id"},
    {"quizItemV2results_old", "/services/quiz/:active/:all/quiz-item-results/:id"},
    {"quiz_cover_old", "/services/quiz/:active/:all/quiz-cover/:id"},
    {"quiz_detail_old", "/services/quiz/:active/:all/quiz-detail/:id"},
    {"quiz_results_old", "/services/quiz/:active/:all/quiz-results/:id"},
    {"assign_quiz_detail_old", "/services/quiz/:active/:all/assign-quiz-detail/:uuid"},
    {"poster_events", "/services/poster-events"},
    {"poster_events_by_category_page", "/services/poster-events/:section"},
    {"for_homies_good_deeds_page", "/services/for-homies-good-deeds-page"},
    {"good_deeds_achieve_page", "/services/for-homies-good-deeds-page/good-deeds-achieve"},
    {"discounts_page", "/services/discounts"},
    {"discounts_by_category_page", "/services/discounts/category/:category"},
    {"discount_detail_page", "/services/discounts/:id"},
    {"discounts_by_tag_page", "/services/discounts/tag/:tag"},
    {"information", "/services/information"},
    {"instructions_page", "/services/information/instructions"},
    {"company_history", "/services/information/company-history"},
    {"company_mission", "/services/information/company-mission"},
    {"dms_and_insurance", "/services/information/dms-and-insurance"},
    {"dms_and_insurance_detail_page", "/services/information/dms-and-insurance/detail/:type"},
    {"dms_calc_cost", "/services/information/dms-and-insurance/dms-calc-cost"},
    {"employee_first_steps", "/services/information/employee-first-steps"},
    {"employee_step_detail", "/services/information/employee-step-detail"},
    {"popular_materials", "/services/information/popular-materials"},
    {"material_aid", "/services/material-aid"},
    {"material_aid_detail", "/services/material-aid/details/:id"},
    {"maid_creation_page", "/services/material-aid/claim-creation"},
    {"activity_by_tag_page", "/services/activity-by-tag/:tag"},
    {"activity_page", "/services/cms/activity/:id"},
    {"tasks_page", "/services/tasks"},
    {"task_create_detail", "/services/tasks/create"},
    {"task_edit_detail_edit", "/services/tasks/edit/:id"},
    {"tasks_filter_result", "/services/tasks/filter"},
    {"task_detail", "/services/tasks/detail/:id"},
    {"smart_filter_create_page", "/services/tasks/smart-filter/create"},
    {"smart_filter_edit_page", "/services/tasks/smart-filter/edit/:id"},
    {"tasks_smart_filters", "/services/tasks/settings-smart-filters"},
    {"tasks_filter_page", "/services/tasks/search"},
    {"your_ideas_page", "/services/your-ideas"},
    {"idea_creation_page", "/services/your-ideas/create"},
    {"idea_edit_page", "/services/your-ideas/edit/:id"},
    {"your_idea_notifications_page", "/services/your-ideas/notifications"},
    {"idea_detail_page", "/services/your-ideas/idea/:ideaId"},
    {"your_idea_faq", "/services/your-ideas/faq"},
    {"your_ideas_vote_page", "/services/your-ideas/vote/:id"},
    {"your_ideas_all_votings_page", "/services/your-ideas/votes/:status"},
    {"your_ideas_all_vote_page", "/services/your-ideas/ideas-all-vote"},
    {"idea_estimate_page", "/services/your-ideas/estimate/:ideaId"},
    {"billboards_page", "/services/billboards"},
    {"billboard_create_page", "/services/billboards/create-billboard"},
    {"billboard_page", "/services/billboards/billboard/:billboardId"},
    {"billboard_edit_page", "/services/billboards/edit-billboard"},
    {"billboards_my_page", "/services/billboards/billboards-my"},
    {"billboards_filter_cities_page", "/services/billboards/billboards-filter-cities"},
    {"billboards_info_page", "/services/billboards/info"},
    {"motivation_workspace", "/services/motivation"},
    {"motivation_info_page", "/services/motivation/info"},
    {"motivation_campaign_info_page", "/services/motivation/campaign-info"},
    {"motivation_campaign_page", "/services/motivation/campaign/:campaignId"},
    {"motivation_competition_page", "/services/motivation/competition/:campaignId"},
    {"motivation_rating_page", "/services/motivation/rating"},
    {"motivation_task_list_page", "/services/motivation/task-list/:category/:campaignId"},
    {"motivation_task_page", "/services/motivation/task/:taskId"},
    {"motivation_task_complete_page", "/services/motivation/complete"},
    {"motivation_wallet_transactions_page", "/services/motivation/transactions"},
    {"motivation_task_executions_page", "/services/motivation/task-executions"},
    {"motivation_product_page", "/services/motivation/product/:productId"},
    {"motivation_orders_page", "/services/motivation/orders"},
    {"motivation_order_page", "/services/motivation/order/:orderId"},
    {"needs_help_detail_page", "/services/needs-help-detail"},
    {"for_homies_good_deeds_main", "/services/for-homies-good-deeds-main"},
    {"for_homies_volunteer_page", "/services/for-homies-volunteer-page"},
    {"for_homies_donors_page", "/services/for-homies-donors-page"},
    {"for_homies_education_page", "/services/for-homies-education-page"},
    {"contacts", "/services/for-homies-education-page/contacts"},
    {"for_homies_sport_page", "/services/for-homies-sport-page"},
    {"for_homies_privileges_main", "/services/for-homies-privileges-main"},
    {"for_homies_health_main", "/services/for-homies-health-main"},
    {"homies_health_page", "/services/for-homies-health-main/:id"},
    {"pdf_view", "/services/pdf"},
    {"self_services_workspace", "/services/self-services"},
    {"claims", "/services/self-services/claims"},
    {"claim_supply_page", "/services/self-services/claims/supply"},
    {"supply_entry_selections", "/services/self-services/claims/supply/entry-selections"},
    {"supply_claim_creation_page", "/services/self-services/claims/supply/entry-selections/claim-creation"},
    {"claim_supply_detail", "/services/self-services/claims/supply/details/:id"},
    {"claim_return_to_work", "/services/self-services/claims/supply/details/:id/return-to-work"},
    {"claim_material_aid_page", "/services/self-services/claims/material-aid"},
    {"claim_material_detail", "/services/self-services/claims/material-aid/details/:id"},
    {"claim_maid_creation_page", "/services/self-services/claims/material-aid/claim-creation"},
    {"recruitment_page", "/services/self-services/claims/recruitment"},
    {"claim_recruitment_detail", "/services/self-services/claims/recruitment/details/:id"},
    {"recruitment_claim_creation_page", "/services/self-services/claims/recruitment/claim-creation"},
    {"work_and_salary", "/services/self-services/work-and-salary"},
    {"work_and_salary_detail", "/services/self-services/work-and-salary/details/:id"},
    {"work_and_salary_entry_selections", "/services/self-services/work-and-salary/entry-selections"},
    {"work_and_salary_creation_page",
     "/services/self-services/work-and-salary/entry-selections/claim-creation"},
    {"request_8888", "/services/self-services/request-8888"},
    {"request_8888_entry_selections", "/services/self-services/request-8888/entry-selections"},
    {"request8888_claim_creation_page",
     "/services/self-services/request-8888/entry-selections/claim-creation"},
    {"request_8888_detail", "/services/self-services/request-8888/details/:id"},
    {"request_8888_comment_creation_page",
     "/services/self-services/request-8888/details/:id/comment-creation"},
    {"request_8888_comment_edit_page", "/services/self-services/request-8888/details/:id/comment-edit"},
    {"request_8888_return_to_work", "/services/self-services/request-8888/details/:id/return-to-work"},
    {"material_aid_page", "/services/self-services/material-aid"},
    {"pass_block", "/services/self-services/pass-block"},
    {"pass_block_sending", "/services/self-services/pass-block/:type"},
    {"check_pin", "/services/self-services/pass-block/:type/check-pin"},
    {"training_collection_page", "/services/training_collection"},
    {"training_detail_page", "/services/training_collection/training_detail"},
    {"score-motivation-main-page", "/services/score-motivation"},
    {"score-motivation-thresholds-page", "/services/score-motivation/thresholds"},
    {"score-motivation-transactions-page", "/services/score-motivation/transactions"},
    {"dazez_calendar", "/calendar"},
    {"contacts_tab_page", "/contacts/:type"},
    {"user_details", "/contacts/:type/user-detail"},
    {"badges_history", "/contacts/:type/user-detail/badges-history"},
    {"external_user_details", "/contacts/:type/extra-user"},
    {"on_boarding", "/on-boarding"},
    {"app_update_story_page", "/app-update-story-page"},
    {"login_page", "/login"},
    {"sms_check", "/login/sms-check"},
    {"set_pin_page", "/login/set-pin-code"},
    {"set_biometric", "/login/set-biometric"},
    {"finish_installation_page", "/login/finish-installation"},
    {"backend_auth_page", "/login/backend-auth"},
    {"backend_settings_page", "/login/backend-settings"},
    {"license_agreement_page", "/login/license-agreement"},
    {"no_connect", "/no-connect"},
    {"logs_page", "/logs"},
    {"log_detail_page", "/logs/log-detail"},
    {"pretty_json_page", "/logs/log-detail/json"},
    {"splash", "/splash"},
    {"auth_page", "/auth"},
};

// Sample values: ":roomId" gets "v-roomId".
QMap<QString, QString> sampleParameters(const QString& pattern) {
    // Parameters of parent routes are collected too, since the pattern is the full path.
    // "/services/quiz/:active/:all/quiz-cover/:id" gives active = "v-active", all = "v-all" and id
    // = "v-id"; a pattern without a colon gives an empty map.
    QMap<QString, QString> parameters;
    // Letters only, which fits the parameter names in the list. A name with a digit or an
    // underscore would be cut short: ":room_id" would be read as "room". The same expression
    // stands in filled(), and the two must change together, or the expected location and the
    // parameters would disagree.
    static const QRegularExpression param(QStringLiteral(":([A-Za-z]+)"));
    for (auto it = param.globalMatch(pattern); it.hasNext();) {
        const QString key = it.next().captured(1);
        // The values hold only letters and a hyphen, which need no percent escapes. That is why
        // filled() can produce the expected location by plain text replacement; escaping has its
        // own test below.
        parameters.insert(key, QStringLiteral("v-") + key);
    }
    return parameters;
}

// Takes the pattern by value because QString::replace() changes the string it is called on. "\\1"
// is the captured name, so "/contacts/:type/user-detail" becomes "/contacts/v-type/user-detail".
QString filled(QString pattern) {
    static const QRegularExpression param(QStringLiteral(":([A-Za-z]+)"));
    return pattern.replace(param, QStringLiteral("v-\\1"));
}

} // namespace

TEST(RouteTree, everyNameResolvesToItsLocationAndBack) {
    const RouteTable table = declareRouteTree();
    // The loop below only finds routes that are in the list but missing from the table. Comparing
    // the counts catches the opposite case, a route added to the table without a row here.
    ASSERT_EQ(table.names().size(), std::size(kDeclared));
    for (const Declared& route : kDeclared) {
        const QString name = QString::fromUtf8(route.name);
        const QString pattern = QString::fromUtf8(route.location);
        SCOPED_TRACE(route.name);
        // The parameters come from the expected pattern and not from the table. If the table's
        // path had a parameter that the row lacks, namedLocation() would throw; if it had a
        // different fixed segment, the comparison below would fail.
        const QString location = table.namedLocation(name, sampleParameters(pattern));
        EXPECT_EQ(location, filled(pattern));
        // The location just built is fed back in, so building and matching have to agree with each
        // other and not only with the list. This also catches a parameter route that takes over a
        // sibling's path: "/services/quiz/quiz-cover/v-id" also fits the pattern ":active/:all"
        // and must still end at quiz_cover.
        const auto match = table.match(location);
        ASSERT_TRUE(match.has_value());
        // The match carries table indexes, and the last one is the route that was landed on. The
        // has_value() check before it must stay an ASSERT, since the match is dereferenced here.
        EXPECT_EQ(table.at(match->routes.constLast()).name, name);
        // Whole maps are compared, so a parameter too many fails just as a missing one does. For
        // "/messenger/room/v-roomId/details/edit" the map must hold roomId, although the last
        // segment has no parameter of its own.
        EXPECT_EQ(match->pathParameters, sampleParameters(pattern));
    }
}

TEST(RouteTree, navigatorsAndPageKinds) {
    const RouteTable table = declareRouteTree();
    // The return type is spelled out because a lambda would otherwise return a copy of the
    // RouteDef. The reference points into table, which lives until the end of the test.
    const auto of = [&](const char* name) -> const RouteDef& {
        return table.at(table.indexOf(QString::fromLatin1(name)));
    };
    // The navigator can't be told from the path alone. stories_page lies under /home, and
    // check_old_pin under the profile settings, yet both belong to the root navigator, while
    // home_page and profile belong to the workspace. check_pin, despite the similar name, is a
    // workspace page.
    for (const char* name : {"login_page", "sms_check", "no_connect", "logs_page", "pretty_json_page",
                             "splash", "auth_page", "stories_page", "check_old_pin", "set_new_pin"})
        EXPECT_EQ(of(name).navigator, NavigatorKind::root) << name;
    for (const char* name : {"home_page", "profile", "messenger_page", "room_page", "channel_edit_page",
                             "tasks_page", "check_pin", "user_details", "on_boarding"})
        EXPECT_EQ(of(name).navigator, NavigatorKind::workspace) << name;
    // These two have no page of their own, but they are still named routes with a location, and
    // the round trip above resolves them like the others.
    EXPECT_EQ(of("root").page, PageType::none);
    EXPECT_EQ(of("room_join").page, PageType::none);
    EXPECT_EQ(of("stories_page").page, PageType::sliding);
    for (const char* name : {"calendar_calendar_view_settings_page", "messenger_scale_settings_page",
                             "channel_creating_instruction", "contact_selection_send_message",
                             "tasks_smart_filters", "tasks_filter_page"})
        EXPECT_EQ(of(name).page, PageType::popup) << name;
    // The main menu is a property of the single route: messenger_page and dazez_calendar show it,
    // profile does not, although all three sit on the workspace navigator.
    EXPECT_TRUE(of("messenger_page").flags.showMainMenu);
    EXPECT_TRUE(of("messenger_page").flags.noTransition);
    EXPECT_TRUE(of("dazez_calendar").flags.showMainMenu);
    EXPECT_EQ(of("dazez_calendar").navigator, NavigatorKind::workspace);
    EXPECT_FALSE(of("profile").flags.showMainMenu);
    EXPECT_FALSE(of("no_connect").flags.withBackHandler);
    EXPECT_TRUE(of("auth_page").flags.fullscreenDialog);
}

// Where two routes could match, the one declared first wins; names are matched exactly.
TEST(RouteTree, matchingEdgeCases) {
    const RouteTable table = declareRouteTree();
    // Turns "no match" into a text of its own, so that hits and misses can share one table of
    // cases and one comparison, and a failure prints the route that was found instead.
    const auto nameAt = [&](const QString& location) {
        const auto match = table.match(location);
        return match ? table.at(match->routes.constLast()).name : QStringLiteral("<none>");
    };
    // The "quiz" and "discounts" rows show fixed and parameter segments side by side:
    // "/services/quiz/a/b" fills active and all, "/services/discounts/42" fills id, and
    // "/services/discounts/tag/x" has one segment more and goes to the tag page. The segment
    // "material-aid" occurs under three parents and leads to three different routes. A path must
    // be used up completely, so "/home/profile/unknown" finds nothing rather than falling back to
    // the profile page. Case counts, as "/Home" shows, while the doubled slash in "//" is still
    // the root.
    const struct {
        const char* location;
        const char* name;
    } cases[] = {
        {"/services/quiz/quiz-routing", "quiz_routing"},
        {"/services/quiz/a/b", "quizzes_active_all"},
        {"/services/material-aid", "material_aid"},
        {"/services/self-services/material-aid", "material_aid_page"},
        {"/services/self-services/claims/material-aid", "claim_material_aid_page"},
        {"/services/discounts/tag/x", "discounts_by_tag_page"},
        {"/services/discounts/42", "discount_detail_page"},
        {"/contacts/departments", "contacts_tab_page"},
        {"/calendar", "dazez_calendar"},
        {"/services/calendar/2024.05.17", "dazez_calendar_day"},
        {"/", "root"},
        {"//", "root"},
        {"/nowhere", "<none>"},
        {"/home/profile/unknown", "<none>"},
        {"/Home", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameAt(QString::fromLatin1(c.location)), QString::fromLatin1(c.name)) << c.location;
}

TEST(RouteTree, parametersAreDecodedSegmentBySegment) {
    const RouteTable table = declareRouteTree();
    // The path has to be split at its slashes before the escapes are decoded. Decoding first would
    // turn "!a%2Fb--server" into two segments, "!a" and "b--server", and the room's details page
    // would no longer be found. Room ids can then contain a slash and still fill a single
    // parameter.
    const auto match = table.match(QStringLiteral("/messenger/room/!a%2Fb--server/details"));
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->pathParameters.value(QStringLiteral("roomId")), QStringLiteral("!a/b--server"));
    // A broken escape stays as it was, and a long path is simply no route.
    EXPECT_TRUE(table.match(QStringLiteral("/messenger/room/%zz")).has_value());
    // In the list, the routes directly below /home start with a fixed segment, so no parameter can
    // take up the 10000 letters. The expected outcome is an ordinary empty match, without an
    // exception.
    EXPECT_FALSE(table.match(QStringLiteral("/home/") + QString(10000, QLatin1Char('x'))).has_value());
}

TEST(RouteTree, namedLocationEscapesAndRefuses) {
    const RouteTable table = declareRouteTree();
    // The slashes in the query value are escaped as well, so "next" carries a whole location as
    // one value. The second argument holds the path parameters, which this route doesn't have, and
    // the third the query.
    EXPECT_EQ(table.namedLocation(QStringLiteral("login_page"), {},
                                  {{QStringLiteral("next"), QStringLiteral("/services/tasks")}}),
              QStringLiteral("/login?next=%2Fservices%2Ftasks"));
    // The counterpart of the decoding test: the slash becomes %2F, so it can't open a new segment,
    // and the space becomes %20 and not a plus sign.
    EXPECT_EQ(table.namedLocation(QStringLiteral("room_page"),
                                  {{QStringLiteral("roomId"), QStringLiteral("a/b c")}}),
              QStringLiteral("/messenger/room/a%2Fb%20c"));
    // A parameter that is given but empty is accepted and leaves the path ending in a slash. Only
    // a parameter that is absent from the map is refused, as the last check of this test shows
    // with the same route.
    EXPECT_EQ(table.namedLocation(QStringLiteral("room_page"), {{QStringLiteral("roomId"), QString()}}),
              QStringLiteral("/messenger/room/"));
    // The two failures have different types, so a caller can tell an unknown name from a known
    // route that was called without its parameter.
    EXPECT_THROW(table.namedLocation(QStringLiteral("dazez_calendar_create_event")), UnknownRouteError);
    EXPECT_THROW(table.namedLocation(QStringLiteral("room_page")), std::invalid_argument);
}

// The score pages: full pages on the workspace under the services, keeping their state, sliding
// in with the theme's transition, without the main menu and with the back handler.
TEST(RouteTree, theScorePagesAreMaterialPagesWithoutTheMenu) {
    const RouteTable table = declareRouteTree();
    const struct {
        const char* name;
        const char* fullPath;
    } pages[] = {
        {"score-motivation-main-page", "/services/score-motivation"},
        {"score-motivation-thresholds-page", "/services/score-motivation/thresholds"},
        {"score-motivation-transactions-page", "/services/score-motivation/transactions"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        const int index = table.indexOf(QString::fromLatin1(page.name));
        // ASSERT and not EXPECT, because the index is used on the next line and a negative one
        // would not name a route. On failure the whole test ends, so the code after the loop can
        // rely on these three names being present.
        ASSERT_GE(index, 0);
        const RouteDef& def = table.at(index);
        // fullPath is the joined path from the root, so the two child pages carry their parent's
        // "/services/score-motivation" in front.
        EXPECT_EQ(def.fullPath, QString::fromLatin1(page.fullPath));
        // These checks hold for the main page and its two children alike; a flag changed on only
        // one of them is reported under that page's name through the trace above.
        EXPECT_EQ(def.page, PageType::material);
        EXPECT_EQ(def.navigator, NavigatorKind::workspace);
        EXPECT_TRUE(def.flags.maintainState);
        EXPECT_FALSE(def.flags.fullscreenDialog);
        EXPECT_FALSE(def.flags.noTransition);
        EXPECT_FALSE(def.flags.showMainMenu);
        EXPECT_TRUE(def.flags.withBackHandler);
        EXPECT_TRUE(def.fixedPageKey.isEmpty());
        EXPECT_FALSE(def.rawPageKey) << "the page key is decorated, so that a deep link builds the page afresh";
    }
    // No check of the index is needed here, since the loop above has already ended the test if
    // this name was missing.
    const RouteDef& main = table.at(table.indexOf(QStringLiteral("score-motivation-main-page")));
    QStringList children;
    // Children are stored as indexes into the same table, so they are turned into names before
    // comparing. The list comparison also fixes their order, thresholds before transactions, and
    // their number: a third child page would fail here until it is added.
    for (int child : main.children)
        children << table.at(child).name;
    // The extra parentheses keep the comma inside the braces from being read as a separator
    // between macro arguments.
    EXPECT_EQ(children, (QStringList{"score-motivation-thresholds-page", "score-motivation-transactions-page"}));
}

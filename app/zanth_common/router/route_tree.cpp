/*
 * Builds the route tree from a flat list of lines, in which a line's depth and position decide the
 * route it hangs under. declareRouteTree walks the list once from top to bottom, remembers the
 * latest route at each depth and hands each line to RouteTable::add, which works out the full path
 * and the navigator. Afterwards it looks up a few routes by name and sets the flags and keys that
 * the marks can't express. The result is structure only: no redirect, screen or preparation is
 * attached here. Line order matters twice, for parentage and because the table tries siblings in
 * that order.
 */
#include "route_tree.h"

namespace zanth {

namespace {

// One line of the tree: depth (0 under the router, 1 under the shell and so on), name, own path
// and marks: R shown on the root navigator, P a popup page, S the story viewer's sliding page,
// N no page of its own (it only redirects).
struct TreeLine {
    // At most one more than on the line before, because the parent is looked up among the routes
    // seen so far: after "profile" at 2 a line may stand at 3 but not at 4. Going back up by
    // several levels at once is fine. Moving a line without the deeper lines that follow it hands
    // those to another parent.
    int depth;
    // Unique over the whole list, or RouteTable::add throws. The quiz pages under
    // "quiz/:active/:all" repeat paths used under "quiz", so their names differ by the ending
    // "_old". The name is also the key for the lookups at the end of declareRouteTree and for the
    // table's setBuilder, setPreparation and namedLocation, so a renamed line needs the same
    // change there.
    const char* name;
    // Starts with a slash at depth 0 and directly under the shell, and is relative elsewhere:
    // "sms-check" under "/login" becomes "/login/sms-check". A literal path of one segment belongs
    // above a sibling that is a lone parameter. Under "discounts", a line "faq" placed below ":id"
    // would lose "/services/discounts/faq" to ":id", with "faq" as the id. A longer pattern such
    // as "tag/:tag" can stand below ":id", which has no child to take the second segment.
    const char* path;
    // Letters combine: "RS" on "stories_page" gives a sliding page on the root navigator. Empty
    // means a material page on the navigator inherited from the parent.
    const char* marks;
};

// The shell stands before the first line; its children are the lines of depth 1 up to the
// first line of depth 0.
constexpr TreeLine kTree[] = {
    {1, "root", "/", "N"},
    {1, "home_page", "/home", ""},
    {2, "profile", "profile", ""},
    {3, "profile_settings", "settings", ""},
    {4, "home_settings", "home", ""},
    {4, "calendar_calendar_view_settings_page", "calendar-view-settings", "P"},
    {4, "messenger_scale_settings_page", "messenger-scale-settings", "P"},
    {4, "theme_settings_page", "theme-settings", ""},
    {4, "check_old_pin", "edit-pin", "R"},
    {4, "set_new_pin", "set-pin", "R"},
    {4, "l_n_pass_entry_page", "ln-set-pass/:mode", ""},
    {4, "notices_settings", "notices-settings/:tabKey", ""},
    {3, "favorites", "favorites/:tabKey", ""},
    {3, "promotional_rates", "promotional-rates", ""},
    {4, "promotional_rates_detail_page", ":promotionalRateId", ""},
    {5, "promotional_rates_item_page", ":promotionalRateItemId", ""},
    {3, "feedback_page", "feed-back", ""},
    {4, "feedback_create_page", "claim-creation", ""},
    {4, "feedback_detail_page", "feedback-detail", ""},
    {3, "intros_page", "intros", ""},
    {4, "intros_messenger_page", "intros-messenger", ""},
    {3, "cache_memory_page", "cache-memory-page", ""},
    {3, "assistants_page", "assistants", ""},
    {4, "assistants_picker_page", "add-assistants", ""},
    {3, "payslips", "payslips", ""},
    {3, "boss", "boss", ""},
    {4, "subordinates", "subordinates", ""},
    {4, "analyze", "analyze", ""},
    {2, "camera", "camera", ""},
    {2, "stories_page", "stories/:id", "RS"},
    {1, "messenger_page", "/messenger", ""},
    {2, "room_join", "join/:link", "N"},
    {2, "public_channels", "publics", ""},
    {2, "room_invitations_page", "invitations", ""},
    {2, "room_page", "room/:roomId", ""},
    {3, "room_invite_links_page", "invite_links", ""},
    {3, "room_details_page", "details", ""},
    {4, "channel_edit_page", "edit", ""},
    {4, "room_members_page", "members", ""},
    {5, "add_new_user_contact_selection_page", "add-user", ""},
    {4, "room_members_moderators_page", "moderators", ""},
    {5, "add_moderators_contact_selection_page", "add-moderators", ""},
    {4, "invite_contact_selection_page", "invite", ""},
    {2, "available_folders", "folders", ""},
    {3, "create_folder_page", "create", ""},
    {3, "edit_folder_page", "edit/:name", ""},
    {2, "create_channel_entry", "channel-create-preview", ""},
    {3, "channel_creating_instruction", "how-to-create", "P"},
    {2, "channel_create_page", "channel-create", ""},
    {3, "channel_select_moderators_page", "select-moderators", ""},
    {3, "channel_check_data_page", "channel-check-data", ""},
    {2, "contact_selection_page", "contact-selection", ""},
    {2, "group_create_and_update_page", "create-group", ""},
    {2, "contact_selection_create_group", "create-group-contact-selection", ""},
    {2, "contact_selection_send_message", "send-message-contact-selection", "P"},
    {2, "archive_page", "archive", ""},
    {2, "white_list_page", "white_list", ""},
    {2, "room_attachment_dialog", "show-attachment-files", ""},
    {1, "services_page", "/services", ""},
    {2, "dazez_calendar_day", "calendar/:day", ""},
    {3, "UnacceptedEventsPage", "unaccepted-events", ""},
    {2, "mailbox_page", "mailbox", ""},
    {3, "mailbox_message_page", "message", ""},
    {2, "news", "news", ""},
    {3, "news_item_detail", "news-detail/:id", ""},
    {4, "news_item_comments", "news-item-comments", ""},
    {3, "news_by_tag_page", "news-by-tag/:tag", ""},
    {2, "instruction_page", "instruction/:id", ""},
    {2, "quizzes", "quiz", ""},
    {3, "quiz_routing", "quiz-routing", ""},
    {3, "quiz_item_cover", "quiz-item-cover/:id", ""},
    {3, "quizItemV2detail", "quiz-item-detail/:id", ""},
    {3, "quizItemV2results", "quiz-item-results/:id", ""},
    {3, "quiz_cover", "quiz-cover/:id", ""},
    {3, "quiz_detail", "quiz-detail/:id", ""},
    {3, "quiz_results", "quiz-results/:id", ""},
    {3, "assign_quiz_detail", "assign-quiz-detail/:uuid", ""},
    {2, "quizzes_active_all", "quiz/:active/:all", ""},
    {3, "quiz_item_cover_old", "quiz-item-cover/:id", ""},
    {3, "quizItemV2detail_old", "quiz-item-detail/:id", ""},
    {3, "quizItemV2results_old", "quiz-item-results/:id", ""},
    {3, "quiz_cover_old", "quiz-cover/:id", ""},
    {3, "quiz_detail_old", "quiz-detail/:id", ""},
    {3, "quiz_results_old", "quiz-results/:id", ""},
    {3, "assign_quiz_detail_old", "assign-quiz-detail/:uuid", ""},
    {2, "poster_events", "poster-events", ""},
    {3, "poster_events_by_category_page", ":section", ""},
    {2, "for_homies_good_deeds_page", "for-homies-good-deeds-page", ""},
    {3, "good_deeds_achieve_page", "good-deeds-achieve", ""},
    {2, "discounts_page", "discounts", ""},
    {3, "discounts_by_category_page", "category/:category", ""},
    {3, "discount_detail_page", ":id", ""},
    {3, "discounts_by_tag_page", "tag/:tag", ""},
    {2, "information", "information", ""},
    {3, "instructions_page", "instructions", ""},
    {3, "company_history", "company-history", ""},
    {3, "company_mission", "company-mission", ""},
    {3, "dms_and_insurance", "dms-and-insurance", ""},
    {4, "dms_and_insurance_detail_page", "detail/:type", ""},
    {4, "dms_calc_cost", "dms-calc-cost", ""},
    {3, "employee_first_steps", "employee-first-steps", ""},
    {3, "employee_step_detail", "employee-step-detail", ""},
    {3, "popular_materials", "popular-materials", ""},
    {2, "material_aid", "material-aid", ""},
    {3, "material_aid_detail", "details/:id", ""},
    {3, "maid_creation_page", "claim-creation", ""},
    {2, "activity_by_tag_page", "activity-by-tag/:tag", ""},
    {2, "activity_page", "cms/activity/:id", ""},
    {2, "tasks_page", "tasks", ""},
    {3, "task_create_detail", "create", ""},
    {3, "task_edit_detail_edit", "edit/:id", ""},
    {3, "tasks_filter_result", "filter", ""},
    {3, "task_detail", "detail/:id", ""},
    {3, "smart_filter_create_page", "smart-filter/create", ""},
    {3, "smart_filter_edit_page", "smart-filter/edit/:id", ""},
    {3, "tasks_smart_filters", "settings-smart-filters", "P"},
    {3, "tasks_filter_page", "search", "P"},
    {2, "your_ideas_page", "your-ideas", ""},
    {3, "idea_creation_page", "create", ""},
    {3, "idea_edit_page", "edit/:id", ""},
    {3, "your_idea_notifications_page", "notifications", ""},
    {3, "idea_detail_page", "idea/:ideaId", ""},
    {3, "your_idea_faq", "faq", ""},
    {3, "your_ideas_vote_page", "vote/:id", ""},
    {3, "your_ideas_all_votings_page", "votes/:status", ""},
    {3, "your_ideas_all_vote_page", "ideas-all-vote", ""},
    {3, "idea_estimate_page", "estimate/:ideaId", ""},
    {2, "billboards_page", "billboards", ""},
    {3, "billboard_create_page", "create-billboard", ""},
    {3, "billboard_page", "billboard/:billboardId", ""},
    {3, "billboard_edit_page", "edit-billboard", ""},
    {3, "billboards_my_page", "billboards-my", ""},
    {3, "billboards_filter_cities_page", "billboards-filter-cities", ""},
    {3, "billboards_info_page", "info", ""},
    {2, "motivation_workspace", "motivation", ""},
    {3, "motivation_info_page", "info", ""},
    {3, "motivation_campaign_info_page", "campaign-info", ""},
    {3, "motivation_campaign_page", "campaign/:campaignId", ""},
    {3, "motivation_competition_page", "competition/:campaignId", ""},
    {3, "motivation_rating_page", "rating", ""},
    {3, "motivation_task_list_page", "task-list/:category/:campaignId", ""},
    {3, "motivation_task_page", "task/:taskId", ""},
    {3, "motivation_task_complete_page", "complete", ""},
    {3, "motivation_wallet_transactions_page", "transactions", ""},
    {3, "motivation_task_executions_page", "task-executions", ""},
    {3, "motivation_product_page", "product/:productId", ""},
    {3, "motivation_orders_page", "orders", ""},
    {3, "motivation_order_page", "order/:orderId", ""},
    {2, "needs_help_detail_page", "needs-help-detail", ""},
    {2, "for_homies_good_deeds_main", "for-homies-good-deeds-main", ""},
    {2, "for_homies_volunteer_page", "for-homies-volunteer-page", ""},
    {2, "for_homies_donors_page", "for-homies-donors-page", ""},
    {2, "for_homies_education_page", "for-homies-education-page", ""},
    {3, "contacts", "contacts", ""},
    {2, "for_homies_sport_page", "for-homies-sport-page", ""},
    {2, "for_homies_privileges_main", "for-homies-privileges-main", ""},
    {2, "for_homies_health_main", "for-homies-health-main", ""},
    {3, "homies_health_page", ":id", ""},
    {2, "pdf_view", "pdf", ""},
    {2, "self_services_workspace", "self-services", ""},
    {3, "claims", "claims", ""},
    {4, "claim_supply_page", "supply", ""},
    {5, "supply_entry_selections", "entry-selections", ""},
    {6, "supply_claim_creation_page", "claim-creation", ""},
    {5, "claim_supply_detail", "details/:id", ""},
    {6, "claim_return_to_work", "return-to-work", ""},
    {4, "claim_material_aid_page", "material-aid", ""},
    {5, "claim_material_detail", "details/:id", ""},
    {5, "claim_maid_creation_page", "claim-creation", ""},
    {4, "recruitment_page", "recruitment", ""},
    {5, "claim_recruitment_detail", "details/:id", ""},
    {5, "recruitment_claim_creation_page", "claim-creation", ""},
    {3, "work_and_salary", "work-and-salary", ""},
    {4, "work_and_salary_detail", "details/:id", ""},
    {4, "work_and_salary_entry_selections", "entry-selections", ""},
    {5, "work_and_salary_creation_page", "claim-creation", ""},
    {3, "request_8888", "request-8888", ""},
    {4, "request_8888_entry_selections", "entry-selections", ""},
    {5, "request8888_claim_creation_page", "claim-creation", ""},
    {4, "request_8888_detail", "details/:id", ""},
    {5, "request_8888_comment_creation_page", "comment-creation", ""},
    {5, "request_8888_comment_edit_page", "comment-edit", ""},
    {5, "request_8888_return_to_work", "return-to-work", ""},
    {3, "material_aid_page", "material-aid", ""},
    {3, "pass_block", "pass-block", ""},
    {4, "pass_block_sending", ":type", ""},
    {5, "check_pin", "check-pin", ""},
    {2, "training_collection_page", "training_collection", ""},
    {3, "training_detail_page", "training_detail", ""},
    {2, "score-motivation-main-page", "score-motivation", ""},
    {3, "score-motivation-thresholds-page", "thresholds", ""},
    {3, "score-motivation-transactions-page", "transactions", ""},
    {1, "dazez_calendar", "/calendar", ""},
    {1, "contacts_tab_page", "/contacts/:type", ""},
    {2, "user_details", "user-detail", ""},
    {3, "badges_history", "badges-history", ""},
    {2, "external_user_details", "extra-user", ""},
    {1, "on_boarding", "/on-boarding", ""},
    {1, "app_update_story_page", "/app-update-story-page", ""},
    {0, "login_page", "/login", ""},
    {1, "sms_check", "sms-check", ""},
    {1, "set_pin_page", "set-pin-code", ""},
    {1, "set_biometric", "set-biometric", ""},
    {1, "finish_installation_page", "finish-installation", ""},
    {1, "backend_auth_page", "backend-auth", ""},
    {1, "backend_settings_page", "backend-settings", ""},
    {1, "license_agreement_page", "license-agreement", ""},
    {0, "no_connect", "/no-connect", ""},
    {0, "logs_page", "/logs", ""},
    {1, "log_detail_page", "log-detail", ""},
    {2, "pretty_json_page", "json", ""},
    {0, "splash", "/splash", ""},
    {0, "auth_page", "/auth", ""},
};

} // namespace

// Each call builds a new table with the same indices: the shell is 0 and the lines follow from 1
// in list order. Inserting a line shifts the index of every later route, so the name is the
// steadier handle to keep.
RouteTable declareRouteTree() {
    RouteTable table;
    // Has neither name nor path: it can't be found through indexOf and adds nothing to the full
    // paths of its children, which is why those are written as absolute.
    RouteDef shell;
    shell.isShell = true;
    shell.page = PageType::material;
    // Added before any line, since add reads the parent's entry when a child arrives.
    const int shellIndex = table.add(std::move(shell));
    // The last route seen at each depth; depth 0 is the router itself.
    QList<int> parents = {-1, shellIndex};
    // Slot d of parents holds the parent for a line of depth d. "home_page" gets index 2 and
    // leaves {-1, 0, 2}. "profile" at depth 2 takes 2 as its parent, gets index 3 and leaves {-1,
    // 0, 2, 3}. "profile_settings" at depth 3 therefore hangs under 3, and so does "favorites"
    // further down, because the settings pages in between only touch slots 4 and 5.
    for (const TreeLine& line : kTree) {
        const int depth = line.depth;
        RouteDef def;
        def.name = QString::fromUtf8(line.name);
        def.path = QString::fromUtf8(line.path);
        const QString marks = QString::fromLatin1(line.marks);
        // Tested apart from the page letters, so R can go with any of them.
        def.rootNavigator = marks.contains(QLatin1Char('R'));
        // The first hit wins, so only one of N, P and S takes effect on a line. A route marked N
        // is still matched and found by name like the others; just its page type differs.
        def.page = marks.contains(QLatin1Char('N'))   ? PageType::none
                   : marks.contains(QLatin1Char('P')) ? PageType::popup
                   : marks.contains(QLatin1Char('S')) ? PageType::sliding
                                                      : PageType::material;
        // Slot 0 holds -1 as well, so both branches agree at depth 0. For a deeper line the slot
        // was filled by the nearest earlier line one level up.
        def.parent = depth == 0 ? -1 : parents.at(depth);
        const int index = table.add(std::move(def));
        // Drops the slots of a branch that has ended. "camera" at depth 2 cuts the list to four
        // slots, removing those that "boss" and "analyze" had filled, so no later line can hang
        // under them by mistake. When a line goes one level deeper than the last, the list grows
        // by one slot instead, filled by the next statement.
        parents.resize(depth + 2);
        // At depth 0 this overwrites slot 1, which held the shell until then. From "login_page"
        // on, lines of depth 1 hang under the latest top route and live on the root navigator, so
        // a new page of the workspace has to stand above "login_page".
        parents[depth + 1] = index;
    }
    // The workspace's tab pages carry the main menu and change without a transition.
    for (const char* name : {"home_page", "messenger_page", "services_page", "dazez_calendar", "contacts_tab_page"}) {
        // The flags are set after the loop because a reference into the table may not outlast
        // another add. The names have to match lines of the tree: indexOf answers -1 for an
        // unknown one, which is no valid index.
        PageFlags& flags = table.at(table.indexOf(QString::fromLatin1(name))).flags;
        flags.noTransition = true;
        flags.showMainMenu = true;
    }
    // A top route, so it is shown on the root navigator and outside the shell, yet it gets the
    // same menu and transition flags as the tab pages.
    RouteDef& noConnect = table.at(table.indexOf(QStringLiteral("no_connect")));
    noConnect.flags.noTransition = true;
    noConnect.flags.showMainMenu = true;
    // On by default; this is the one route for which it is turned off here.
    noConnect.flags.withBackHandler = false;
    noConnect.rawPageKey = true;
    // The two sit in different places, one at the top and one under "login_page", but both are on
    // the root navigator. Their other flags keep the defaults, so they have a transition and no
    // main menu.
    for (const char* name : {"auth_page", "set_pin_page"})
        table.at(table.indexOf(QString::fromLatin1(name))).flags.fullscreenDialog = true;
    // The path ends in ":tabKey", so the location differs from tab to tab. With the fixed key,
    // "favorites/a" and "favorites/b" both hand the same key to the decoration.
    table.at(table.indexOf(QStringLiteral("favorites"))).fixedPageKey = QStringLiteral("favorites-page");
    // Fixed for the same reason, as this path ends in ":tabKey" too. The key is a string of its
    // own, written with a dash, and isn't used to look the route up.
    table.at(table.indexOf(QStringLiteral("notices_settings"))).fixedPageKey =
        QStringLiteral("notices-settings");
    return table;
}

} // namespace zanth

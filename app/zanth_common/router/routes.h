/*
 * Keeps the name and the path pattern of the application's routes as compile-time strings, so that
 * the place which declares a route and the places which open it can share one spelling. Each group
 * is a struct without state that holds pairs of constants, and its all() turns those pairs into
 * RouteConstant entries. Routes then gathers the groups twice: as members, for access by feature,
 * and in its own all(), which joins their lists into one flat list. Those lists are written by
 * hand, so a route stands in two places, as constants and as a list entry, and both have to change
 * together. Nothing here is mutable and no call depends on an earlier one.
 */
#pragma once

#include <QLatin1String>
#include <QList>

namespace zanth {

// One route of a group: its name and its own path segment, as the route tree declares them.
struct RouteConstant {
    // Both fields have the same type and the lists below fill them by position, name first.
    // Swapping the fields here, or the two values in an entry, still compiles and gives routes
    // whose name is a path. A QLatin1String only points at its characters; those of this header
    // are string literals, which live as long as the program, so an entry can be copied and kept
    // after its list is gone.
    QLatin1String name;
    // A pattern, not a finished address: a part opened by a colon is a placeholder, so
    // "room/:roomId" stands for "room/17" with roomId 17. It may begin with a slash ("/home") or
    // not ("log-detail"), and may hold several parts ("smart-filter/edit/:id"). Several routes
    // share the same path text while their names differ, so a search through the joined list has
    // to go by name.
    QLatin1String path;
};

// The route names and path segments of each feature, one group a feature; the route tree and the
// navigation routines take them from here.
struct WorkspaceRoutes {
    // The constants come in pairs: the plain member is the name, the member with Path added is the
    // pattern, here "home_page" and "/home". Both are QLatin1String, so the compiler doesn't
    // notice when one is passed for the other. Static constexpr members are implicitly inline
    // since C++17, which lets many sources include this header without a separate definition.
    static constexpr QLatin1String homePage{"home_page"};
    static constexpr QLatin1String homePagePath{"/home"};
    static constexpr QLatin1String servicesPage{"services_page"};
    static constexpr QLatin1String servicesPagePath{"/services"};
    static constexpr QLatin1String forHomiesDonorsPage{"for_homies_donors_page"};
    // No leading slash, unlike "/home" and "/services" above, so the text alone is a fragment and
    // not a whole location. Four of the eleven paths in this group have this form: this one, the
    // privileges page, "log-detail" and "json". Keep the form when editing, since "/json" and
    // "json" are different strings to whatever compares or joins them.
    static constexpr QLatin1String forHomiesDonorsPagePath{"for-homies-donors-page"};
    static constexpr QLatin1String forHomiesPrivilegesMain{"for_homies_privileges_main"};
    static constexpr QLatin1String forHomiesPrivilegesMainPath{"for-homies-privileges-main"};
    static constexpr QLatin1String contactsTabPage{"contacts_tab_page"};
    // One pattern covers every contacts tab: "/contacts/abc" gives type the value abc, while
    // "/contacts" alone lacks the second part. Code that reads the value by its key has to use the
    // word after the colon, so renaming it here means renaming it there too.
    static constexpr QLatin1String contactsTabPagePath{"/contacts/:type"};
    static constexpr QLatin1String onBoarding{"on_boarding"};
    static constexpr QLatin1String onBoardingPath{"/on-boarding"};
    static constexpr QLatin1String noConnect{"no_connect"};
    static constexpr QLatin1String noConnectPath{"/no-connect"};
    static constexpr QLatin1String logsPage{"logs_page"};
    static constexpr QLatin1String logsPagePath{"/logs"};
    static constexpr QLatin1String logDetailPage{"log_detail_page"};
    static constexpr QLatin1String logDetailPagePath{"log-detail"};
    static constexpr QLatin1String prettyJsonPage{"pretty_json_page"};
    // The path can't be worked out from the name: "pretty_json_page" goes with "json", while
    // "log_detail_page" goes with "log-detail". Take both from the constants and never build one
    // from the other.
    static constexpr QLatin1String prettyJsonPagePath{"json"};
    static constexpr QLatin1String splash{"splash"};
    static constexpr QLatin1String splashPath{"/splash"};
    // Builds a new list on each call, in the order of the declarations. Nothing ties it to the
    // constants: a pair added above but not here compiles and can be used directly, yet is missing
    // from this list and therefore from Routes::all(). The other groups' all() work the same way,
    // so a new route needs three additions: name, path and entry.
    static QList<RouteConstant> all() {
        // The outer braces are the list and each inner pair is one RouteConstant. The eleven
        // entries take indexes 0 to 10 of Routes::all(), and the next group starts at 11.
        return {{homePage, homePagePath},
                {servicesPage, servicesPagePath},
                {forHomiesDonorsPage, forHomiesDonorsPagePath},
                {forHomiesPrivilegesMain, forHomiesPrivilegesMainPath},
                {contactsTabPage, contactsTabPagePath},
                {onBoarding, onBoardingPath},
                {noConnect, noConnectPath},
                {logsPage, logsPagePath},
                {logDetailPage, logDetailPagePath},
                {prettyJsonPage, prettyJsonPagePath},
                {splash, splashPath}};
    }
};

// Rooms, channels, folders and contact selection, 29 routes in all. Only root and messengerPage
// have paths that begin with a slash; the other 27 are fragments such as "details" or "members",
// which say little about where they belong. In a log or a search, the name is what tells these
// routes apart from those of other groups.
struct MessengerRoutes {
    static constexpr QLatin1String root{"root"};
    // The shortest path of all, a slash and nothing else. Plain concatenation with a path that has
    // its own slash doubles it: "/" and "/messenger" give "//messenger". Code that joins paths has
    // to allow for that, and a test for "begins with /" is true for this route as well as for
    // every other path with a leading slash.
    static constexpr QLatin1String rootPath{"/"};
    static constexpr QLatin1String messengerPage{"messenger_page"};
    static constexpr QLatin1String messengerPagePath{"/messenger"};
    static constexpr QLatin1String roomJoin{"room_join"};
    // Two parts, the second being the link itself. A link that contains slashes would add parts of
    // its own when the address is split at them, so such a value has to be percent-encoded before
    // it is put in: "a/b" becomes "a%2Fb" and stays one part.
    static constexpr QLatin1String roomJoinPath{"join/:link"};
    static constexpr QLatin1String publicChannels{"public_channels"};
    static constexpr QLatin1String publicChannelsPath{"publics"};
    static constexpr QLatin1String roomInvitationsPage{"room_invitations_page"};
    static constexpr QLatin1String roomInvitationsPagePath{"invitations"};
    static constexpr QLatin1String roomPage{"room_page"};
    // The one pattern in these groups that carries a room's id. The fragments for a room's
    // details, members, moderators, invitations by link and editing have no placeholder, so their
    // own text never tells which room is meant; the id has to come from this part of the address
    // or by another way.
    static constexpr QLatin1String roomPagePath{"room/:roomId"};
    static constexpr QLatin1String roomInviteLinksPage{"room_invite_links_page"};
    // Written with an underscore, as is "white_list" further down, while paths such as "add-user"
    // use a hyphen. Paths are plain text, so "invite-links" would be another path; don't even out
    // the spelling in one place only.
    static constexpr QLatin1String roomInviteLinksPagePath{"invite_links"};
    static constexpr QLatin1String roomDetailsPage{"room_details_page"};
    static constexpr QLatin1String roomDetailsPagePath{"details"};
    static constexpr QLatin1String channelEditPage{"channel_edit_page"};
    static constexpr QLatin1String channelEditPagePath{"edit"};
    static constexpr QLatin1String roomMembersPage{"room_members_page"};
    static constexpr QLatin1String roomMembersPagePath{"members"};
    static constexpr QLatin1String addNewUserContactSelectionPage{"add_new_user_contact_selection_page"};
    static constexpr QLatin1String addNewUserContactSelectionPagePath{"add-user"};
    static constexpr QLatin1String roomMembersModeratorsPage{"room_members_moderators_page"};
    static constexpr QLatin1String roomMembersModeratorsPagePath{"moderators"};
    static constexpr QLatin1String addModeratorsContactSelectionPage{"add_moderators_contact_selection_page"};
    static constexpr QLatin1String addModeratorsContactSelectionPagePath{"add-moderators"};
    static constexpr QLatin1String inviteContactSelectionPage{"invite_contact_selection_page"};
    // "invite" is also the beginning of "invite_links". Paths have to be compared part by part as
    // whole words, because a startsWith test for this one accepts both.
    static constexpr QLatin1String inviteContactSelectionPagePath{"invite"};
    static constexpr QLatin1String availableFolders{"available_folders"};
    static constexpr QLatin1String availableFoldersPath{"folders"};
    static constexpr QLatin1String createFolderPage{"create_folder_page"};
    // The same bare word serves three groups: creating a folder here, an idea in IdeasRoutes and a
    // task in TasksRoutes. Only the names create_folder_page, idea_creation_page and
    // task_create_detail keep them apart.
    static constexpr QLatin1String createFolderPagePath{"create"};
    static constexpr QLatin1String editFolderPage{"edit_folder_page"};
    // Two parts, where channelEditPagePath is "edit" with nothing after it. The value is the
    // folder's name rather than an id, so it may hold spaces or slashes and needs encoding: "a b"
    // goes in as "edit/a%20b".
    static constexpr QLatin1String editFolderPagePath{"edit/:name"};
    static constexpr QLatin1String createChannelEntry{"create_channel_entry"};
    static constexpr QLatin1String createChannelEntryPath{"channel-create-preview"};
    static constexpr QLatin1String channelCreatingInstruction{"channel_creating_instruction"};
    static constexpr QLatin1String channelCreatingInstructionPath{"how-to-create"};
    static constexpr QLatin1String channelCreatePage{"channel_create_page"};
    // Also the beginning of createChannelEntryPath, "channel-create-preview". The two are
    // different routes, and only a comparison of the whole part separates them.
    static constexpr QLatin1String channelCreatePagePath{"channel-create"};
    static constexpr QLatin1String channelSelectModeratorsPage{"channel_select_moderators_page"};
    static constexpr QLatin1String channelSelectModeratorsPagePath{"select-moderators"};
    static constexpr QLatin1String channelCheckDataPage{"channel_check_data_page"};
    static constexpr QLatin1String channelCheckDataPagePath{"channel-check-data"};
    static constexpr QLatin1String contactSelectionPage{"contact_selection_page"};
    static constexpr QLatin1String contactSelectionPagePath{"contact-selection"};
    static constexpr QLatin1String groupCreateAndUpdatePage{"group_create_and_update_page"};
    // The name covers both creating and updating a group, but the path speaks of creating only.
    // The path therefore doesn't show which of the two is going on. It is also the beginning of
    // "create-group-contact-selection" just below, so a prefix match would confuse the two.
    static constexpr QLatin1String groupCreateAndUpdatePagePath{"create-group"};
    static constexpr QLatin1String contactSelectionCreateGroup{"contact_selection_create_group"};
    static constexpr QLatin1String contactSelectionCreateGroupPath{"create-group-contact-selection"};
    static constexpr QLatin1String contactSelectionSendMessage{"contact_selection_send_message"};
    static constexpr QLatin1String contactSelectionSendMessagePath{"send-message-contact-selection"};
    static constexpr QLatin1String archivePage{"archive_page"};
    static constexpr QLatin1String archivePagePath{"archive"};
    static constexpr QLatin1String whiteListPage{"white_list_page"};
    static constexpr QLatin1String whiteListPagePath{"white_list"};
    static constexpr QLatin1String roomAttachmentDialog{"room_attachment_dialog"};
    static constexpr QLatin1String roomAttachmentDialogPath{"show-attachment-files"};
    // Lists 29 entries, which take indexes 11 to 39 of Routes::all(). The order follows the
    // declarations, which makes it easy to check by eye that no pair was left out.
    static QList<RouteConstant> all() {
        return {{root, rootPath},
                {messengerPage, messengerPagePath},
                {roomJoin, roomJoinPath},
                {publicChannels, publicChannelsPath},
                {roomInvitationsPage, roomInvitationsPagePath},
                {roomPage, roomPagePath},
                {roomInviteLinksPage, roomInviteLinksPagePath},
                {roomDetailsPage, roomDetailsPagePath},
                {channelEditPage, channelEditPagePath},
                {roomMembersPage, roomMembersPagePath},
                {addNewUserContactSelectionPage, addNewUserContactSelectionPagePath},
                {roomMembersModeratorsPage, roomMembersModeratorsPagePath},
                {addModeratorsContactSelectionPage, addModeratorsContactSelectionPagePath},
                {inviteContactSelectionPage, inviteContactSelectionPagePath},
                {availableFolders, availableFoldersPath},
                {createFolderPage, createFolderPagePath},
                {editFolderPage, editFolderPagePath},
                {createChannelEntry, createChannelEntryPath},
                {channelCreatingInstruction, channelCreatingInstructionPath},
                {channelCreatePage, channelCreatePagePath},
                {channelSelectModeratorsPage, channelSelectModeratorsPagePath},
                {channelCheckDataPage, channelCheckDataPagePath},
                {contactSelectionPage, contactSelectionPagePath},
                {groupCreateAndUpdatePage, groupCreateAndUpdatePagePath},
                {contactSelectionCreateGroup, contactSelectionCreateGroupPath},
                {contactSelectionSendMessage, contactSelectionSendMessagePath},
                {archivePage, archivePagePath},
                {whiteListPage, whiteListPagePath},
                {roomAttachmentDialog, roomAttachmentDialogPath}};
    }
};

// Three routes, of which only the tab page has a path with a leading slash.
struct CalendarRoutes {
    static constexpr QLatin1String dazezCalendarDay{"dazez_calendar_day"};
    // Differs from dazezCalendarPath by more than the placeholder: "calendar/:day" has no leading
    // slash and "/calendar" has one. Putting a day after the tab page's path, as in "/calendar/5",
    // gives a string that this pattern's text doesn't begin.
    static constexpr QLatin1String dazezCalendarDayPath{"calendar/:day"};
    // The name is in capitals and lower case without underscores, unlike the two others of the
    // group. Comparing QLatin1String values with == is case-sensitive, so "unaccepted_events_page"
    // or "unacceptedEventsPage" wouldn't find this route.
    static constexpr QLatin1String unacceptedEventsPage{"UnacceptedEventsPage"};
    static constexpr QLatin1String unacceptedEventsPagePath{"unaccepted-events"};
    // The calendar's tab page.
    static constexpr QLatin1String dazezCalendar{"dazez_calendar"};
    // The leading slash is part of the value and is what separates this path from the beginning of
    // "calendar/:day".
    static constexpr QLatin1String dazezCalendarPath{"/calendar"};
    static QList<RouteConstant> all() {
        return {{dazezCalendarDay, dazezCalendarDayPath},
                {unacceptedEventsPage, unacceptedEventsPagePath},
                {dazezCalendar, dazezCalendarPath}};
    }
};

// Signing in, PIN and biometric setup, and the backend and licence pages. Of the ten paths, only
// "/login" and "/auth" begin with a slash; the other eight are fragments.
struct AuthRoutes {
    static constexpr QLatin1String checkPin{"check_pin"};
    static constexpr QLatin1String checkPinPath{"check-pin"};
    static constexpr QLatin1String loginPage{"login_page"};
    static constexpr QLatin1String loginPagePath{"/login"};
    static constexpr QLatin1String smsCheck{"sms_check"};
    static constexpr QLatin1String smsCheckPath{"sms-check"};
    static constexpr QLatin1String setPinPage{"set_pin_page"};
    // Close to ProfileRoutes::setNewPinPath, which is "set-pin", and that shorter text is a prefix
    // of this one. They belong to different routes, set_pin_page and set_new_pin, so take care
    // which group a constant is taken from.
    static constexpr QLatin1String setPinPagePath{"set-pin-code"};
    static constexpr QLatin1String setBiometric{"set_biometric"};
    static constexpr QLatin1String setBiometricPath{"set-biometric"};
    static constexpr QLatin1String finishInstallationPage{"finish_installation_page"};
    static constexpr QLatin1String finishInstallationPagePath{"finish-installation"};
    static constexpr QLatin1String backendAuthPage{"backend_auth_page"};
    static constexpr QLatin1String backendAuthPagePath{"backend-auth"};
    static constexpr QLatin1String backendSettingsPage{"backend_settings_page"};
    static constexpr QLatin1String backendSettingsPagePath{"backend-settings"};
    static constexpr QLatin1String licenseAgreementPage{"license_agreement_page"};
    static constexpr QLatin1String licenseAgreementPagePath{"license-agreement"};
    static constexpr QLatin1String authPage{"auth_page"};
    static constexpr QLatin1String authPagePath{"/auth"};
    // The entries keep the order of the declarations, not the order in which the pages are
    // visited. They take indexes 43 to 52 of Routes::all().
    static QList<RouteConstant> all() {
        return {{checkPin, checkPinPath},
                {loginPage, loginPagePath},
                {smsCheck, smsCheckPath},
                {setPinPage, setPinPagePath},
                {setBiometric, setBiometricPath},
                {finishInstallationPage, finishInstallationPagePath},
                {backendAuthPage, backendAuthPagePath},
                {backendSettingsPage, backendSettingsPagePath},
                {licenseAgreementPage, licenseAgreementPagePath},
                {authPage, authPagePath}};
    }
};

// The profile, its settings and the pages around it: 23 routes, none with a leading slash. Some
// words here mean something else in another group, so a path is only clear together with its
// group.
struct ProfileRoutes {
    static constexpr QLatin1String profile{"profile"};
    // Name and path are the same text here, as they are for payslips, boss, subordinates and
    // analyze below. A mix-up of the two constants goes unnoticed with these routes and shows only
    // with others, such as profile_settings and "settings", so they make poor test cases for code
    // that handles names and paths.
    static constexpr QLatin1String profilePath{"profile"};
    static constexpr QLatin1String profileSettings{"profile_settings"};
    static constexpr QLatin1String profileSettingsPath{"settings"};
    static constexpr QLatin1String homeSettings{"home_settings"};
    // "home" without a slash, for the route home_settings. The workspace's home page has "/home";
    // code that strips leading slashes before comparing would make the two equal.
    static constexpr QLatin1String homeSettingsPath{"home"};
    static constexpr QLatin1String calendarCalendarViewSettingsPage{"calendar_calendar_view_settings_page"};
    static constexpr QLatin1String calendarCalendarViewSettingsPagePath{"calendar-view-settings"};
    static constexpr QLatin1String messengerScaleSettingsPage{"messenger_scale_settings_page"};
    static constexpr QLatin1String messengerScaleSettingsPagePath{"messenger-scale-settings"};
    static constexpr QLatin1String themeSettingsPage{"theme_settings_page"};
    static constexpr QLatin1String themeSettingsPagePath{"theme-settings"};
    static constexpr QLatin1String checkOldPin{"check_old_pin"};
    // The name speaks of checking the old PIN, the path of editing it. The following route,
    // set_new_pin, has the path "set-pin", so neither path can be guessed from its name.
    static constexpr QLatin1String checkOldPinPath{"edit-pin"};
    static constexpr QLatin1String setNewPin{"set_new_pin"};
    static constexpr QLatin1String setNewPinPath{"set-pin"};
    static constexpr QLatin1String lNPassEntryPage{"l_n_pass_entry_page"};
    // The value after the slash selects the mode, as in "ln-set-pass/x" with mode x. Without a
    // value the address has one part instead of two and no longer fits the pattern.
    static constexpr QLatin1String lNPassEntryPagePath{"ln-set-pass/:mode"};
    static constexpr QLatin1String noticesSettings{"notices_settings"};
    static constexpr QLatin1String noticesSettingsPath{"notices-settings/:tabKey"};
    static constexpr QLatin1String favorites{"favorites"};
    // Uses the same placeholder, tabKey, as notices-settings above. The key is the same but the
    // routes are not, so "favorites/a" and "notices-settings/a" both give tabKey the value a, and
    // the first part decides what the value refers to.
    static constexpr QLatin1String favoritesPath{"favorites/:tabKey"};
    static constexpr QLatin1String introsPage{"intros_page"};
    static constexpr QLatin1String introsPagePath{"intros"};
    static constexpr QLatin1String introsMessengerPage{"intros_messenger_page"};
    static constexpr QLatin1String introsMessengerPagePath{"intros-messenger"};
    static constexpr QLatin1String cacheMemoryPage{"cache_memory_page"};
    static constexpr QLatin1String cacheMemoryPagePath{"cache-memory-page"};
    static constexpr QLatin1String assistantsPage{"assistants_page"};
    static constexpr QLatin1String assistantsPagePath{"assistants"};
    static constexpr QLatin1String assistantsPickerPage{"assistants_picker_page"};
    static constexpr QLatin1String assistantsPickerPagePath{"add-assistants"};
    static constexpr QLatin1String payslips{"payslips"};
    static constexpr QLatin1String payslipsPath{"payslips"};
    static constexpr QLatin1String boss{"boss"};
    static constexpr QLatin1String bossPath{"boss"};
    static constexpr QLatin1String subordinates{"subordinates"};
    static constexpr QLatin1String subordinatesPath{"subordinates"};
    static constexpr QLatin1String analyze{"analyze"};
    static constexpr QLatin1String analyzePath{"analyze"};
    static constexpr QLatin1String userDetails{"user_details"};
    // Singular in the path, plural in the name user_details. A path built by swapping underscores
    // for hyphens would be "user-details", which isn't this route.
    static constexpr QLatin1String userDetailsPath{"user-detail"};
    static constexpr QLatin1String badgesHistory{"badges_history"};
    static constexpr QLatin1String badgesHistoryPath{"badges-history"};
    static constexpr QLatin1String externalUserDetails{"external_user_details"};
    static constexpr QLatin1String externalUserDetailsPath{"extra-user"};
    // Lists 23 entries, indexes 53 to 75 of Routes::all(). The routes where name and path are
    // equal still need both values in their entry, since an omitted path would be left as an empty
    // string without an error.
    static QList<RouteConstant> all() {
        return {{profile, profilePath},
                {profileSettings, profileSettingsPath},
                {homeSettings, homeSettingsPath},
                {calendarCalendarViewSettingsPage, calendarCalendarViewSettingsPagePath},
                {messengerScaleSettingsPage, messengerScaleSettingsPagePath},
                {themeSettingsPage, themeSettingsPagePath},
                {checkOldPin, checkOldPinPath},
                {setNewPin, setNewPinPath},
                {lNPassEntryPage, lNPassEntryPagePath},
                {noticesSettings, noticesSettingsPath},
                {favorites, favoritesPath},
                {introsPage, introsPagePath},
                {introsMessengerPage, introsMessengerPagePath},
                {cacheMemoryPage, cacheMemoryPagePath},
                {assistantsPage, assistantsPagePath},
                {assistantsPickerPage, assistantsPickerPagePath},
                {payslips, payslipsPath},
                {boss, bossPath},
                {subordinates, subordinatesPath},
                {analyze, analyzePath},
                {userDetails, userDetailsPath},
                {badgesHistory, badgesHistoryPath},
                {externalUserDetails, externalUserDetailsPath}};
    }
};

// Claims of several kinds, 32 routes with many repeated fragments, because the kinds share the
// same steps: selecting an entry, creating, showing details. The names are distinct, the paths are
// not. Where a fragment repeats, the parts before it in an address decide which route is meant, so
// two routes with the same fragment can't be told apart under the same parent.
struct ClaimsRoutes {
    static constexpr QLatin1String feedbackPage{"feedback_page"};
    static constexpr QLatin1String feedbackPagePath{"feed-back"};
    static constexpr QLatin1String feedbackCreatePage{"feedback_create_page"};
    // "claim-creation" is the path of seven routes in this group: feedback, material aid twice,
    // supply, recruitment, work and salary, and request 8888. Each has its own constant, so
    // changing this text changes the feedback route alone and leaves the other six as they are.
    static constexpr QLatin1String feedbackCreatePagePath{"claim-creation"};
    static constexpr QLatin1String feedbackDetailPage{"feedback_detail_page"};
    static constexpr QLatin1String feedbackDetailPagePath{"feedback-detail"};
    static constexpr QLatin1String materialAid{"material_aid"};
    // The same text is used by claimMaterialAidPage below and by
    // MaterialAidsRoutes::materialAidPage. A search by path in Routes::all() therefore meets
    // "material-aid" three times and would stop at this entry, whichever of the three was wanted.
    static constexpr QLatin1String materialAidPath{"material-aid"};
    static constexpr QLatin1String materialAidDetail{"material_aid_detail"};
    // One of six routes in the group with the path "details/:id". In "details/5" the id is 5 in
    // each case, but what it identifies depends on the route, so an id must not be carried from
    // one kind of claim to another on the strength of the equal pattern.
    static constexpr QLatin1String materialAidDetailPath{"details/:id"};
    static constexpr QLatin1String maidCreationPage{"maid_creation_page"};
    static constexpr QLatin1String maidCreationPagePath{"claim-creation"};
    static constexpr QLatin1String selfServicesWorkspace{"self_services_workspace"};
    static constexpr QLatin1String selfServicesWorkspacePath{"self-services"};
    static constexpr QLatin1String claims{"claims"};
    static constexpr QLatin1String claimsPath{"claims"};
    static constexpr QLatin1String claimSupplyPage{"claim_supply_page"};
    static constexpr QLatin1String claimSupplyPagePath{"supply"};
    static constexpr QLatin1String supplyEntrySelections{"supply_entry_selections"};
    // Shared with the work and salary and the request 8888 routes, which have an
    // "entry-selections" of their own.
    static constexpr QLatin1String supplyEntrySelectionsPath{"entry-selections"};
    static constexpr QLatin1String supplyClaimCreationPage{"supply_claim_creation_page"};
    static constexpr QLatin1String supplyClaimCreationPagePath{"claim-creation"};
    static constexpr QLatin1String claimSupplyDetail{"claim_supply_detail"};
    static constexpr QLatin1String claimSupplyDetailPath{"details/:id"};
    static constexpr QLatin1String claimReturnToWork{"claim_return_to_work"};
    // request8888ReturnToWork has the same path. This one has the name claim_return_to_work, and
    // the name is what to use when opening either.
    static constexpr QLatin1String claimReturnToWorkPath{"return-to-work"};
    static constexpr QLatin1String claimMaterialAidPage{"claim_material_aid_page"};
    static constexpr QLatin1String claimMaterialAidPagePath{"material-aid"};
    static constexpr QLatin1String claimMaterialDetail{"claim_material_detail"};
    static constexpr QLatin1String claimMaterialDetailPath{"details/:id"};
    static constexpr QLatin1String claimMaidCreationPage{"claim_maid_creation_page"};
    static constexpr QLatin1String claimMaidCreationPagePath{"claim-creation"};
    static constexpr QLatin1String recruitmentPage{"recruitment_page"};
    static constexpr QLatin1String recruitmentPagePath{"recruitment"};
    static constexpr QLatin1String claimRecruitmentDetail{"claim_recruitment_detail"};
    static constexpr QLatin1String claimRecruitmentDetailPath{"details/:id"};
    static constexpr QLatin1String recruitmentClaimCreationPage{"recruitment_claim_creation_page"};
    static constexpr QLatin1String recruitmentClaimCreationPagePath{"claim-creation"};
    static constexpr QLatin1String workAndSalary{"work_and_salary"};
    static constexpr QLatin1String workAndSalaryPath{"work-and-salary"};
    static constexpr QLatin1String workAndSalaryDetail{"work_and_salary_detail"};
    static constexpr QLatin1String workAndSalaryDetailPath{"details/:id"};
    static constexpr QLatin1String workAndSalaryEntrySelections{"work_and_salary_entry_selections"};
    static constexpr QLatin1String workAndSalaryEntrySelectionsPath{"entry-selections"};
    static constexpr QLatin1String workAndSalaryCreationPage{"work_and_salary_creation_page"};
    static constexpr QLatin1String workAndSalaryCreationPagePath{"claim-creation"};
    static constexpr QLatin1String request8888{"request_8888"};
    static constexpr QLatin1String request8888Path{"request-8888"};
    static constexpr QLatin1String request8888EntrySelections{"request_8888_entry_selections"};
    static constexpr QLatin1String request8888EntrySelectionsPath{"entry-selections"};
    // Written "request8888_", while the neighbouring names begin with "request_8888_". A filter
    // that collects the routes of this kind by the prefix "request_8888" misses this one; look for
    // the constants instead.
    static constexpr QLatin1String request8888ClaimCreationPage{"request8888_claim_creation_page"};
    static constexpr QLatin1String request8888ClaimCreationPagePath{"claim-creation"};
    static constexpr QLatin1String request8888Detail{"request_8888_detail"};
    static constexpr QLatin1String request8888DetailPath{"details/:id"};
    static constexpr QLatin1String request8888CommentCreationPage{"request_8888_comment_creation_page"};
    static constexpr QLatin1String request8888CommentCreationPagePath{"comment-creation"};
    static constexpr QLatin1String request8888CommentEditPage{"request_8888_comment_edit_page"};
    static constexpr QLatin1String request8888CommentEditPagePath{"comment-edit"};
    static constexpr QLatin1String request8888ReturnToWork{"request_8888_return_to_work"};
    static constexpr QLatin1String request8888ReturnToWorkPath{"return-to-work"};
    static constexpr QLatin1String passBlock{"pass_block"};
    static constexpr QLatin1String passBlockPath{"pass-block"};
    static constexpr QLatin1String passBlockSending{"pass_block_sending"};
    // Nothing but a placeholder, so any single part fits it. The pattern has no fixed word to
    // recognise it by; if a fixed path is ever set beside it, as in "info" next to ":type", the
    // address "info" fits both and the order of matching decides.
    static constexpr QLatin1String passBlockSendingPath{":type"};
    // The entries are in the order of the declarations, indexes 76 to 107 of Routes::all().
    // Repeated paths stay in the list as separate entries, and nothing here removes duplicates.
    // Turning the list into a map keyed by path would leave one of the seven "claim-creation"
    // routes; keyed by name, all 32 remain.
    static QList<RouteConstant> all() {
        return {{feedbackPage, feedbackPagePath},
                {feedbackCreatePage, feedbackCreatePagePath},
                {feedbackDetailPage, feedbackDetailPagePath},
                {materialAid, materialAidPath},
                {materialAidDetail, materialAidDetailPath},
                {maidCreationPage, maidCreationPagePath},
                {selfServicesWorkspace, selfServicesWorkspacePath},
                {claims, claimsPath},
                {claimSupplyPage, claimSupplyPagePath},
                {supplyEntrySelections, supplyEntrySelectionsPath},
                {supplyClaimCreationPage, supplyClaimCreationPagePath},
                {claimSupplyDetail, claimSupplyDetailPath},
                {claimReturnToWork, claimReturnToWorkPath},
                {claimMaterialAidPage, claimMaterialAidPagePath},
                {claimMaterialDetail, claimMaterialDetailPath},
                {claimMaidCreationPage, claimMaidCreationPagePath},
                {recruitmentPage, recruitmentPagePath},
                {claimRecruitmentDetail, claimRecruitmentDetailPath},
                {recruitmentClaimCreationPage, recruitmentClaimCreationPagePath},
                {workAndSalary, workAndSalaryPath},
                {workAndSalaryDetail, workAndSalaryDetailPath},
                {workAndSalaryEntrySelections, workAndSalaryEntrySelectionsPath},
                {workAndSalaryCreationPage, workAndSalaryCreationPagePath},
                {request8888, request8888Path},
                {request8888EntrySelections, request8888EntrySelectionsPath},
                {request8888ClaimCreationPage, request8888ClaimCreationPagePath},
                {request8888Detail, request8888DetailPath},
                {request8888CommentCreationPage, request8888CommentCreationPagePath},
                {request8888CommentEditPage, request8888CommentEditPagePath},
                {request8888ReturnToWork, request8888ReturnToWorkPath},
                {passBlock, passBlockPath},
                {passBlockSending, passBlockSendingPath}};
    }
};

// Instructions, pages about the company and first steps for employees: eight routes, with one
// placeholder among them.
struct InformationRoutes {
    static constexpr QLatin1String instructionPage{"instruction_page"};
    // Singular for one instruction, plural "instructions" below for the list. The two differ by
    // one letter and by the id: "instruction/3" fits this pattern, "instructions/3" doesn't.
    static constexpr QLatin1String instructionPagePath{"instruction/:id"};
    static constexpr QLatin1String information{"information"};
    static constexpr QLatin1String informationPath{"information"};
    static constexpr QLatin1String instructionsPage{"instructions_page"};
    static constexpr QLatin1String instructionsPagePath{"instructions"};
    static constexpr QLatin1String companyHistory{"company_history"};
    static constexpr QLatin1String companyHistoryPath{"company-history"};
    static constexpr QLatin1String companyMission{"company_mission"};
    static constexpr QLatin1String companyMissionPath{"company-mission"};
    static constexpr QLatin1String employeeFirstSteps{"employee_first_steps"};
    static constexpr QLatin1String employeeFirstStepsPath{"employee-first-steps"};
    static constexpr QLatin1String employeeStepDetail{"employee_step_detail"};
    static constexpr QLatin1String employeeStepDetailPath{"employee-step-detail"};
    static constexpr QLatin1String popularMaterials{"popular_materials"};
    static constexpr QLatin1String popularMaterialsPath{"popular-materials"};
    static QList<RouteConstant> all() {
        // Two entries stand on each line, so count pairs and not lines when checking that the list
        // is complete: four lines, eight routes.
        return {{instructionPage, instructionPagePath},       {information, informationPath},
                {instructionsPage, instructionsPagePath},     {companyHistory, companyHistoryPath},
                {companyMission, companyMissionPath},         {employeeFirstSteps, employeeFirstStepsPath},
                {employeeStepDetail, employeeStepDetailPath}, {popularMaterials, popularMaterialsPath}};
    }
};

// Two routes of different form: one is a fragment with an id, the other begins with a slash and
// has no placeholder.
struct StoriesRoutes {
    static constexpr QLatin1String storiesPage{"stories_page"};
    static constexpr QLatin1String storiesPagePath{"stories/:id"};
    static constexpr QLatin1String appUpdateStoryPage{"app_update_story_page"};
    // The only path with a leading slash outside the workspace, messenger, calendar and auth
    // groups. Code that treats such paths separately has to count this group in as well.
    static constexpr QLatin1String appUpdateStoryPagePath{"/app-update-story-page"};
    static QList<RouteConstant> all() {
        return {{storiesPage, storiesPagePath}, {appUpdateStoryPage, appUpdateStoryPagePath}};
    }
};

// A main page with its thresholds and transactions.
struct ScoreMotivationRoutes {
    // All three names in this group use hyphens where most others use underscores. They are still
    // names and not paths: the path of this route is "score-motivation", without "-main-page".
    // Hyphens are therefore no sign that a string is a path.
    static constexpr QLatin1String scoreMotivationMainPage{"score-motivation-main-page"};
    static constexpr QLatin1String scoreMotivationMainPagePath{"score-motivation"};
    static constexpr QLatin1String scoreMotivationThresholdsPage{"score-motivation-thresholds-page"};
    static constexpr QLatin1String scoreMotivationThresholdsPagePath{"thresholds"};
    static constexpr QLatin1String scoreMotivationTransactionsPage{"score-motivation-transactions-page"};
    // MotivationRoutes has a "transactions" too, for the wallet. The names
    // score-motivation-transactions-page and motivation_wallet_transactions_page separate them.
    static constexpr QLatin1String scoreMotivationTransactionsPagePath{"transactions"};
    static QList<RouteConstant> all() {
        return {{scoreMotivationMainPage, scoreMotivationMainPagePath},
                {scoreMotivationThresholdsPage, scoreMotivationThresholdsPagePath},
                {scoreMotivationTransactionsPage, scoreMotivationTransactionsPagePath}};
    }
};

// Four routes, with no placeholder in any path. What a detail page should show is therefore not
// part of its pattern.
struct EducationRoutes {
    static constexpr QLatin1String forHomiesEducationPage{"for_homies_education_page"};
    static constexpr QLatin1String forHomiesEducationPagePath{"for-homies-education-page"};
    static constexpr QLatin1String contacts{"contacts"};
    // The same word as in the workspace's "/contacts/:type", but without the slash and without a
    // type. These are separate routes: contacts here, contacts_tab_page there.
    static constexpr QLatin1String contactsPath{"contacts"};
    static constexpr QLatin1String trainingCollectionPage{"training_collection_page"};
    // Underscore in the path, as in "training_detail" below, while the education page of the same
    // group has hyphens. Copy the constant and don't retype it.
    static constexpr QLatin1String trainingCollectionPagePath{"training_collection"};
    static constexpr QLatin1String trainingDetailPage{"training_detail_page"};
    static constexpr QLatin1String trainingDetailPagePath{"training_detail"};
    static QList<RouteConstant> all() {
        return {{forHomiesEducationPage, forHomiesEducationPagePath},
                {contacts, contactsPath},
                {trainingCollectionPage, trainingCollectionPagePath},
                {trainingDetailPage, trainingDetailPagePath}};
    }
};

// The camera and the PDF view. Neither path has a placeholder, so a file to show can't be read
// from the pattern.
struct MediaRoutes {
    static constexpr QLatin1String camera{"camera"};
    static constexpr QLatin1String cameraPath{"camera"};
    static constexpr QLatin1String pdfView{"pdf_view"};
    // Shortened against the name: the route pdf_view has the path "pdf". For the camera, name and
    // path are equal.
    static constexpr QLatin1String pdfViewPath{"pdf"};
    static QList<RouteConstant> all() { return {{camera, cameraPath}, {pdfView, pdfViewPath}}; }
};

// A main page and a page chosen by id.
struct HealthRoutes {
    static constexpr QLatin1String forHomiesHealthMain{"for_homies_health_main"};
    static constexpr QLatin1String forHomiesHealthMainPath{"for-homies-health-main"};
    static constexpr QLatin1String homiesHealthPage{"homies_health_page"};
    // Just an id, so the text around it has to say what it belongs to.
    // DiscountsRoutes::discountDetailPagePath is the same string, and on its own ":id" can't be
    // traced back to either route.
    static constexpr QLatin1String homiesHealthPagePath{":id"};
    static QList<RouteConstant> all() {
        return {{forHomiesHealthMain, forHomiesHealthMainPath}, {homiesHealthPage, homiesHealthPagePath}};
    }
};

// A group with a single route. It keeps the same shape as the others, so that Routes can treat it
// like them and a second route can be added without changing its users.
struct SportRoutes {
    static constexpr QLatin1String forHomiesSportPage{"for_homies_sport_page"};
    static constexpr QLatin1String forHomiesSportPagePath{"for-homies-sport-page"};
    // Both pairs of braces are needed in meaning: the outer one is the list, the inner one its
    // only entry. The result is a list of length one, index 129 of Routes::all().
    static QList<RouteConstant> all() { return {{forHomiesSportPage, forHomiesSportPagePath}}; }
};

// Good deeds, help and volunteering, five routes without placeholders.
struct NeedsHelpRoutes {
    static constexpr QLatin1String forHomiesGoodDeedsPage{"for_homies_good_deeds_page"};
    static constexpr QLatin1String forHomiesGoodDeedsPagePath{"for-homies-good-deeds-page"};
    static constexpr QLatin1String goodDeedsAchievePage{"good_deeds_achieve_page"};
    static constexpr QLatin1String goodDeedsAchievePagePath{"good-deeds-achieve"};
    static constexpr QLatin1String needsHelpDetailPage{"needs_help_detail_page"};
    static constexpr QLatin1String needsHelpDetailPagePath{"needs-help-detail"};
    static constexpr QLatin1String forHomiesGoodDeedsMain{"for_homies_good_deeds_main"};
    // Differs from forHomiesGoodDeedsPagePath only in its last word, "main" against "page", and
    // the names differ in the same way. They are two routes, and the constants are just as easy to
    // mix up as the strings.
    static constexpr QLatin1String forHomiesGoodDeedsMainPath{"for-homies-good-deeds-main"};
    static constexpr QLatin1String forHomiesVolunteerPage{"for_homies_volunteer_page"};
    static constexpr QLatin1String forHomiesVolunteerPagePath{"for-homies-volunteer-page"};
    static QList<RouteConstant> all() {
        return {{forHomiesGoodDeedsPage, forHomiesGoodDeedsPagePath},
                {goodDeedsAchievePage, goodDeedsAchievePagePath},
                {needsHelpDetailPage, needsHelpDetailPagePath},
                {forHomiesGoodDeedsMain, forHomiesGoodDeedsMainPath},
                {forHomiesVolunteerPage, forHomiesVolunteerPagePath}};
    }
};

// Campaigns, tasks, products and orders, 14 routes. Half of them carry values in their path, and
// the placeholders are named after the thing they identify, such as taskId or orderId, so that
// several can stand in one address without hiding each other.
struct MotivationRoutes {
    static constexpr QLatin1String motivationWorkspace{"motivation_workspace"};
    static constexpr QLatin1String motivationWorkspacePath{"motivation"};
    static constexpr QLatin1String motivationInfoPage{"motivation_info_page"};
    static constexpr QLatin1String motivationInfoPagePath{"info"};
    static constexpr QLatin1String motivationCampaignInfoPage{"motivation_campaign_info_page"};
    static constexpr QLatin1String motivationCampaignInfoPagePath{"campaign-info"};
    static constexpr QLatin1String motivationCampaignPage{"motivation_campaign_page"};
    static constexpr QLatin1String motivationCampaignPagePath{"campaign/:campaignId"};
    static constexpr QLatin1String motivationCompetitionPage{"motivation_competition_page"};
    // Takes a campaignId, as "campaign/:campaignId" does, not an id of its own kind. "campaign/7"
    // and "competition/7" thus both give campaignId the value 7, and the first part chooses the
    // page.
    static constexpr QLatin1String motivationCompetitionPagePath{"competition/:campaignId"};
    static constexpr QLatin1String motivationRatingPage{"motivation_rating_page"};
    static constexpr QLatin1String motivationRatingPagePath{"rating"};
    static constexpr QLatin1String motivationTaskListPage{"motivation_task_list_page"};
    // The only pattern of the group with two values. In "task-list/daily/7" the category is daily
    // and the campaignId 7; the order matters, because in "task-list/7/daily" the two would be
    // exchanged without any mismatch in form. An empty category would leave "task-list//7", so
    // both values have to be filled.
    static constexpr QLatin1String motivationTaskListPagePath{"task-list/:category/:campaignId"};
    static constexpr QLatin1String motivationTaskPage{"motivation_task_page"};
    static constexpr QLatin1String motivationTaskPagePath{"task/:taskId"};
    static constexpr QLatin1String motivationTaskCompletePage{"motivation_task_complete_page"};
    // Holds no taskId of its own, unlike "task/:taskId" above. The word alone doesn't say which
    // task was completed.
    static constexpr QLatin1String motivationTaskCompletePagePath{"complete"};
    static constexpr QLatin1String motivationWalletTransactionsPage{"motivation_wallet_transactions_page"};
    static constexpr QLatin1String motivationWalletTransactionsPagePath{"transactions"};
    static constexpr QLatin1String motivationTaskExecutionsPage{"motivation_task_executions_page"};
    static constexpr QLatin1String motivationTaskExecutionsPagePath{"task-executions"};
    static constexpr QLatin1String motivationProductPage{"motivation_product_page"};
    static constexpr QLatin1String motivationProductPagePath{"product/:productId"};
    static constexpr QLatin1String motivationOrdersPage{"motivation_orders_page"};
    static constexpr QLatin1String motivationOrdersPagePath{"orders"};
    static constexpr QLatin1String motivationOrderPage{"motivation_order_page"};
    static constexpr QLatin1String motivationOrderPagePath{"order/:orderId"};
    // Lists 14 entries, indexes 135 to 148 of Routes::all().
    static QList<RouteConstant> all() {
        return {{motivationWorkspace, motivationWorkspacePath},
                {motivationInfoPage, motivationInfoPagePath},
                {motivationCampaignInfoPage, motivationCampaignInfoPagePath},
                {motivationCampaignPage, motivationCampaignPagePath},
                {motivationCompetitionPage, motivationCompetitionPagePath},
                {motivationRatingPage, motivationRatingPagePath},
                {motivationTaskListPage, motivationTaskListPagePath},
                {motivationTaskPage, motivationTaskPagePath},
                {motivationTaskCompletePage, motivationTaskCompletePagePath},
                {motivationWalletTransactionsPage, motivationWalletTransactionsPagePath},
                {motivationTaskExecutionsPage, motivationTaskExecutionsPagePath},
                {motivationProductPage, motivationProductPagePath},
                {motivationOrdersPage, motivationOrdersPagePath},
                {motivationOrderPage, motivationOrderPagePath}};
    }
};

// Seven routes, with the id of a billboard in just one pattern.
struct BillboardsRoutes {
    static constexpr QLatin1String billboardsPage{"billboards_page"};
    static constexpr QLatin1String billboardsPagePath{"billboards"};
    static constexpr QLatin1String billboardCreatePage{"billboard_create_page"};
    static constexpr QLatin1String billboardCreatePagePath{"create-billboard"};
    static constexpr QLatin1String billboardPage{"billboard_page"};
    // The singular "billboard" followed by an id; the list page has the plural "billboards". The
    // name here is billboard_page, one letter away from billboards_page.
    static constexpr QLatin1String billboardPagePath{"billboard/:billboardId"};
    static constexpr QLatin1String billboardEditPage{"billboard_edit_page"};
    // No placeholder, so "edit-billboard" doesn't show which billboard is edited. The ideas and
    // tasks groups do it differently and put the id in the path, as "edit/:id".
    static constexpr QLatin1String billboardEditPagePath{"edit-billboard"};
    static constexpr QLatin1String billboardsMyPage{"billboards_my_page"};
    static constexpr QLatin1String billboardsMyPagePath{"billboards-my"};
    static constexpr QLatin1String billboardsFilterCitiesPage{"billboards_filter_cities_page"};
    static constexpr QLatin1String billboardsFilterCitiesPagePath{"billboards-filter-cities"};
    static constexpr QLatin1String billboardsInfoPage{"billboards_info_page"};
    // "info" is also the path of the motivation group's info page. Use billboards_info_page or
    // motivation_info_page to say which one is meant.
    static constexpr QLatin1String billboardsInfoPagePath{"info"};
    static QList<RouteConstant> all() {
        return {{billboardsPage, billboardsPagePath},
                {billboardCreatePage, billboardCreatePagePath},
                {billboardPage, billboardPagePath},
                {billboardEditPage, billboardEditPagePath},
                {billboardsMyPage, billboardsMyPagePath},
                {billboardsFilterCitiesPage, billboardsFilterCitiesPagePath},
                {billboardsInfoPage, billboardsInfoPagePath}};
    }
};

// Ideas, their votings and estimates, ten routes. The key for an identifier isn't the same
// throughout: editing and voting use id, the detail and estimate pages use ideaId. Code that reads
// "ideaId" from an "edit/5" address finds nothing under that key, so take the key from the pattern
// of the route at hand.
struct IdeasRoutes {
    static constexpr QLatin1String yourIdeasPage{"your_ideas_page"};
    static constexpr QLatin1String yourIdeasPagePath{"your-ideas"};
    static constexpr QLatin1String ideaCreationPage{"idea_creation_page"};
    static constexpr QLatin1String ideaCreationPagePath{"create"};
    static constexpr QLatin1String ideaEditPage{"idea_edit_page"};
    static constexpr QLatin1String ideaEditPagePath{"edit/:id"};
    static constexpr QLatin1String yourIdeaNotificationsPage{"your_idea_notifications_page"};
    static constexpr QLatin1String yourIdeaNotificationsPagePath{"notifications"};
    static constexpr QLatin1String ideaDetailPage{"idea_detail_page"};
    static constexpr QLatin1String ideaDetailPagePath{"idea/:ideaId"};
    static constexpr QLatin1String yourIdeaFaq{"your_idea_faq"};
    static constexpr QLatin1String yourIdeaFaqPath{"faq"};
    static constexpr QLatin1String yourIdeasVotePage{"your_ideas_vote_page"};
    static constexpr QLatin1String yourIdeasVotePagePath{"vote/:id"};
    static constexpr QLatin1String yourIdeasAllVotingsPage{"your_ideas_all_votings_page"};
    // Plural with a status, where "vote/:id" above is singular with an id. "votes/5" would fit
    // this pattern by its form and give status the value 5, so a wrong letter leads to another
    // page rather than to no match.
    static constexpr QLatin1String yourIdeasAllVotingsPagePath{"votes/:status"};
    static constexpr QLatin1String yourIdeasAllVotePage{"your_ideas_all_vote_page"};
    static constexpr QLatin1String yourIdeasAllVotePagePath{"ideas-all-vote"};
    static constexpr QLatin1String ideaEstimatePage{"idea_estimate_page"};
    static constexpr QLatin1String ideaEstimatePagePath{"estimate/:ideaId"};
    static QList<RouteConstant> all() {
        return {{yourIdeasPage, yourIdeasPagePath},
                {ideaCreationPage, ideaCreationPagePath},
                {ideaEditPage, ideaEditPagePath},
                {yourIdeaNotificationsPage, yourIdeaNotificationsPagePath},
                {ideaDetailPage, ideaDetailPagePath},
                {yourIdeaFaq, yourIdeaFaqPath},
                {yourIdeasVotePage, yourIdeasVotePagePath},
                {yourIdeasAllVotingsPage, yourIdeasAllVotingsPagePath},
                {yourIdeasAllVotePage, yourIdeasAllVotePagePath},
                {ideaEstimatePage, ideaEstimatePagePath}};
    }
};

// Tasks, their filters and the smart filters, nine routes.
struct TasksRoutes {
    static constexpr QLatin1String tasksPage{"tasks_page"};
    static constexpr QLatin1String tasksPagePath{"tasks"};
    static constexpr QLatin1String taskCreateDetail{"task_create_detail"};
    static constexpr QLatin1String taskCreateDetailPath{"create"};
    static constexpr QLatin1String taskEditDetailEdit{"task_edit_detail_edit"};
    static constexpr QLatin1String taskEditDetailEditPath{"edit/:id"};
    static constexpr QLatin1String tasksFilterResult{"tasks_filter_result"};
    static constexpr QLatin1String tasksFilterResultPath{"filter"};
    static constexpr QLatin1String taskDetail{"task_detail"};
    static constexpr QLatin1String taskDetailPath{"detail/:id"};
    static constexpr QLatin1String smartFilterCreatePage{"smart_filter_create_page"};
    // Two fixed parts in one constant. Code that counts each route as one step of an address is
    // wrong here: this path takes two parts, and "smart-filter/edit/:id" below takes three.
    static constexpr QLatin1String smartFilterCreatePagePath{"smart-filter/create"};
    static constexpr QLatin1String smartFilterEditPage{"smart_filter_edit_page"};
    static constexpr QLatin1String smartFilterEditPagePath{"smart-filter/edit/:id"};
    static constexpr QLatin1String tasksSmartFilters{"tasks_smart_filters"};
    static constexpr QLatin1String tasksSmartFiltersPath{"settings-smart-filters"};
    static constexpr QLatin1String tasksFilterPage{"tasks_filter_page"};
    // Easily confused with tasksFilterResultPath: the filter page has the path "search", and the
    // path "filter" belongs to the result. Read the constant's name, not the word in its value.
    static constexpr QLatin1String tasksFilterPagePath{"search"};
    static QList<RouteConstant> all() {
        return {{tasksPage, tasksPagePath},
                {taskCreateDetail, taskCreateDetailPath},
                {taskEditDetailEdit, taskEditDetailEditPath},
                {tasksFilterResult, tasksFilterResultPath},
                {taskDetail, taskDetailPath},
                {smartFilterCreatePage, smartFilterCreatePagePath},
                {smartFilterEditPage, smartFilterEditPagePath},
                {tasksSmartFilters, tasksSmartFiltersPath},
                {tasksFilterPage, tasksFilterPagePath}};
    }
};

// Events by category, activities by tag and a single activity. The four paths show three forms:
// fixed text, a placeholder alone and a mixture of both.
struct ActivitiesRoutes {
    static constexpr QLatin1String posterEvents{"poster_events"};
    static constexpr QLatin1String posterEventsPath{"poster-events"};
    static constexpr QLatin1String posterEventsByCategoryPage{"poster_events_by_category_page"};
    // Takes any single part as the section, as "abc" gives section the value abc. The constant
    // speaks of a category, but the key to read is section.
    static constexpr QLatin1String posterEventsByCategoryPagePath{":section"};
    static constexpr QLatin1String activityByTagPage{"activity_by_tag_page"};
    static constexpr QLatin1String activityByTagPagePath{"activity-by-tag/:tag"};
    static constexpr QLatin1String activityPage{"activity_page"};
    // Three parts, two fixed and the id: "cms/activity/9" gives id the value 9. The word
    // "activity" alone is not enough to recognise it, since "activity-by-tag/:tag" begins with the
    // same letters.
    static constexpr QLatin1String activityPagePath{"cms/activity/:id"};
    static QList<RouteConstant> all() {
        return {{posterEvents, posterEventsPath},
                {posterEventsByCategoryPage, posterEventsByCategoryPagePath},
                {activityByTagPage, activityByTagPagePath},
                {activityPage, activityPagePath}};
    }
};

// One route, separate from the two in ClaimsRoutes that have the same path "material-aid". Its
// name material_aid_page is close to their material_aid and claim_material_aid_page, so the full
// name has to be compared.
struct MaterialAidsRoutes {
    static constexpr QLatin1String materialAidPage{"material_aid_page"};
    static constexpr QLatin1String materialAidPagePath{"material-aid"};
    static QList<RouteConstant> all() { return {{materialAidPage, materialAidPagePath}}; }
};

// Three routes; the detail page is chosen by a type and not by an id.
struct DmsRoutes {
    static constexpr QLatin1String dmsAndInsurance{"dms_and_insurance"};
    static constexpr QLatin1String dmsAndInsurancePath{"dms-and-insurance"};
    static constexpr QLatin1String dmsAndInsuranceDetailPage{"dms_and_insurance_detail_page"};
    // "detail" in the singular, like the tasks' "detail/:id", whereas the claims have
    // "details/:id". With "detail/abc" the type is abc.
    static constexpr QLatin1String dmsAndInsuranceDetailPagePath{"detail/:type"};
    static constexpr QLatin1String dmsCalcCost{"dms_calc_cost"};
    static constexpr QLatin1String dmsCalcCostPath{"dms-calc-cost"};
    static QList<RouteConstant> all() {
        return {{dmsAndInsurance, dmsAndInsurancePath},
                {dmsAndInsuranceDetailPage, dmsAndInsuranceDetailPagePath},
                {dmsCalcCost, dmsCalcCostPath}};
    }
};

// The list of discounts, and views by category, by tag and by id.
struct DiscountsRoutes {
    static constexpr QLatin1String discountsPage{"discounts_page"};
    static constexpr QLatin1String discountsPagePath{"discounts"};
    static constexpr QLatin1String discountsByCategoryPage{"discounts_by_category_page"};
    static constexpr QLatin1String discountsByCategoryPagePath{"category/:category"};
    static constexpr QLatin1String discountDetailPage{"discount_detail_page"};
    // Any single part fits, but the category and tag patterns have two parts each, so "5" can only
    // be an id and "tag/5" can't. A new one-part path at the same level, for example "archive",
    // would fit this pattern too and would have to be matched first.
    static constexpr QLatin1String discountDetailPagePath{":id"};
    static constexpr QLatin1String discountsByTagPage{"discounts_by_tag_page"};
    static constexpr QLatin1String discountsByTagPagePath{"tag/:tag"};
    static QList<RouteConstant> all() {
        return {{discountsPage, discountsPagePath},
                {discountsByCategoryPage, discountsByCategoryPagePath},
                {discountDetailPage, discountDetailPagePath},
                {discountsByTagPage, discountsByTagPagePath}};
    }
};

// Quizzes with cover, detail and result pages, 17 routes. Seven paths occur twice, each time under
// a second name that ends in "_old" and with a constant that ends in Old. The two routes of such a
// pair can be told apart by name only, and a change to one path doesn't reach its twin.
struct QuizzesRoutes {
    static constexpr QLatin1String quizzes{"quizzes"};
    // Singular "quiz", although the name is quizzes. The same word opens "quiz/:active/:all"
    // below, so the number of parts separates the two: one here, three there.
    static constexpr QLatin1String quizzesPath{"quiz"};
    static constexpr QLatin1String quizRouting{"quiz_routing"};
    static constexpr QLatin1String quizRoutingPath{"quiz-routing"};
    static constexpr QLatin1String quizItemCover{"quiz_item_cover"};
    static constexpr QLatin1String quizItemCoverPath{"quiz-item-cover/:id"};
    // The V2 names are the same text as their constants, in capitals and lower case, while the
    // other names of the group use underscores. Don't convert them: "quiz_item_v2_detail" is no
    // route name here.
    static constexpr QLatin1String quizItemV2detail{"quizItemV2detail"};
    static constexpr QLatin1String quizItemV2detailPath{"quiz-item-detail/:id"};
    static constexpr QLatin1String quizItemV2results{"quizItemV2results"};
    static constexpr QLatin1String quizItemV2resultsPath{"quiz-item-results/:id"};
    static constexpr QLatin1String quizCover{"quiz_cover"};
    static constexpr QLatin1String quizCoverPath{"quiz-cover/:id"};
    static constexpr QLatin1String quizDetail{"quiz_detail"};
    static constexpr QLatin1String quizDetailPath{"quiz-detail/:id"};
    static constexpr QLatin1String quizResults{"quiz_results"};
    static constexpr QLatin1String quizResultsPath{"quiz-results/:id"};
    static constexpr QLatin1String assignQuizDetail{"assign_quiz_detail"};
    // The key is uuid, not id as in the other detail patterns of this group. Shared code for the
    // quiz pages has to read a different key for an assigned quiz.
    static constexpr QLatin1String assignQuizDetailPath{"assign-quiz-detail/:uuid"};
    static constexpr QLatin1String quizzesActiveAll{"quizzes_active_all"};
    // Two values, told apart by position alone: "quiz/a/b" gives active the value a and all the
    // value b. Both must be present, since "quiz/a" has only two parts.
    static constexpr QLatin1String quizzesActiveAllPath{"quiz/:active/:all"};
    static constexpr QLatin1String quizItemCoverOld{"quiz_item_cover_old"};
    // The same text as quizItemCoverPath, repeated as a literal of its own. If the form of the
    // address changes, both constants have to be edited, or "quiz-item-cover/4" will fit one of
    // them and not the other.
    static constexpr QLatin1String quizItemCoverOldPath{"quiz-item-cover/:id"};
    static constexpr QLatin1String quizItemV2detailOld{"quizItemV2detail_old"};
    static constexpr QLatin1String quizItemV2detailOldPath{"quiz-item-detail/:id"};
    static constexpr QLatin1String quizItemV2resultsOld{"quizItemV2results_old"};
    static constexpr QLatin1String quizItemV2resultsOldPath{"quiz-item-results/:id"};
    static constexpr QLatin1String quizCoverOld{"quiz_cover_old"};
    static constexpr QLatin1String quizCoverOldPath{"quiz-cover/:id"};
    static constexpr QLatin1String quizDetailOld{"quiz_detail_old"};
    static constexpr QLatin1String quizDetailOldPath{"quiz-detail/:id"};
    static constexpr QLatin1String quizResultsOld{"quiz_results_old"};
    static constexpr QLatin1String quizResultsOldPath{"quiz-results/:id"};
    static constexpr QLatin1String assignQuizDetailOld{"assign_quiz_detail_old"};
    static constexpr QLatin1String assignQuizDetailOldPath{"assign-quiz-detail/:uuid"};
    // Lists the first ten routes and then the seven "_old" ones, indexes 187 to 203 of
    // Routes::all(). In a search from the front by path, the entry without "_old" comes first:
    // "quiz-cover/:id" is met at quiz_cover before quiz_cover_old.
    static QList<RouteConstant> all() {
        return {{quizzes, quizzesPath},
                {quizRouting, quizRoutingPath},
                {quizItemCover, quizItemCoverPath},
                {quizItemV2detail, quizItemV2detailPath},
                {quizItemV2results, quizItemV2resultsPath},
                {quizCover, quizCoverPath},
                {quizDetail, quizDetailPath},
                {quizResults, quizResultsPath},
                {assignQuizDetail, assignQuizDetailPath},
                {quizzesActiveAll, quizzesActiveAllPath},
                {quizItemCoverOld, quizItemCoverOldPath},
                {quizItemV2detailOld, quizItemV2detailOldPath},
                {quizItemV2resultsOld, quizItemV2resultsOldPath},
                {quizCoverOld, quizCoverOldPath},
                {quizDetailOld, quizDetailOldPath},
                {quizResultsOld, quizResultsOldPath},
                {assignQuizDetailOld, assignQuizDetailOldPath}};
    }
};

// The news list, one item, its comments and a list by tag.
struct NewsRoutes {
    static constexpr QLatin1String news{"news"};
    static constexpr QLatin1String newsPath{"news"};
    static constexpr QLatin1String newsItemDetail{"news_item_detail"};
    static constexpr QLatin1String newsItemDetailPath{"news-detail/:id"};
    static constexpr QLatin1String newsItemComments{"news_item_comments"};
    // No id, though the detail path above has one. The pattern "news-item-comments" doesn't say
    // which item the comments belong to.
    static constexpr QLatin1String newsItemCommentsPath{"news-item-comments"};
    static constexpr QLatin1String newsByTagPage{"news_by_tag_page"};
    // A tag is free text, so encode it before putting it in: the tag "a/b" would otherwise make
    // three parts out of two.
    static constexpr QLatin1String newsByTagPagePath{"news-by-tag/:tag"};
    static QList<RouteConstant> all() {
        return {{news, newsPath},
                {newsItemDetail, newsItemDetailPath},
                {newsItemComments, newsItemCommentsPath},
                {newsByTagPage, newsByTagPagePath}};
    }
};

// The mailbox and a message, neither with a placeholder, so the path "message" doesn't say which
// message is open.
struct MailRoutes {
    static constexpr QLatin1String mailboxPage{"mailbox_page"};
    static constexpr QLatin1String mailboxPagePath{"mailbox"};
    static constexpr QLatin1String mailboxMessagePage{"mailbox_message_page"};
    static constexpr QLatin1String mailboxMessagePagePath{"message"};
    static QList<RouteConstant> all() {
        return {{mailboxPage, mailboxPagePath}, {mailboxMessagePage, mailboxMessagePagePath}};
    }
};

// The rates, one rate and one item of it. Two of the three paths consist of a placeholder alone.
struct PromotionalRatesRoutes {
    static constexpr QLatin1String promotionalRates{"promotional_rates"};
    static constexpr QLatin1String promotionalRatesPath{"promotional-rates"};
    static constexpr QLatin1String promotionalRatesDetailPage{"promotional_rates_detail_page"};
    static constexpr QLatin1String promotionalRatesDetailPagePath{":promotionalRateId"};
    static constexpr QLatin1String promotionalRatesItemPage{"promotional_rates_item_page"};
    // Has its own key, different from the promotionalRateId above. With both in one address,
    // "promotional-rates/5/12" reads as rate 5 and item 12; with one shared key, there would be
    // room for only one of the values. As patterns the two are alike, since each takes any single
    // part, so their place in the address decides.
    static constexpr QLatin1String promotionalRatesItemPagePath{":promotionalRateItemId"};
    static QList<RouteConstant> all() {
        return {{promotionalRates, promotionalRatesPath},
                {promotionalRatesDetailPage, promotionalRatesDetailPagePath},
                {promotionalRatesItemPage, promotionalRatesItemPagePath}};
    }
};

// The 26 groups.
struct Routes {
    // The group structs are empty, so these members exist for their syntax:
    // Routes::workspace.homePage is the same constant as WorkspaceRoutes::homePage. Some words
    // repeat at both levels: Routes::profile is a group, and Routes::profile.profile is a route
    // name. A group's struct has to be defined above this one, because a member needs its complete
    // type.
    static constexpr WorkspaceRoutes workspace{};
    static constexpr MessengerRoutes messenger{};
    static constexpr CalendarRoutes calendar{};
    static constexpr AuthRoutes auth{};
    static constexpr ProfileRoutes profile{};
    static constexpr ClaimsRoutes claims{};
    static constexpr InformationRoutes information{};
    static constexpr StoriesRoutes stories{};
    static constexpr ScoreMotivationRoutes scoreMotivation{};
    static constexpr EducationRoutes education{};
    static constexpr MediaRoutes media{};
    static constexpr HealthRoutes health{};
    static constexpr SportRoutes sport{};
    static constexpr NeedsHelpRoutes needsHelp{};
    static constexpr MotivationRoutes motivation{};
    static constexpr BillboardsRoutes billboards{};
    static constexpr IdeasRoutes ideas{};
    static constexpr TasksRoutes tasks{};
    static constexpr ActivitiesRoutes activities{};
    static constexpr MaterialAidsRoutes materialAids{};
    static constexpr DmsRoutes dms{};
    static constexpr DiscountsRoutes discounts{};
    static constexpr QuizzesRoutes quizzes{};
    static constexpr NewsRoutes news{};
    static constexpr MailRoutes mail{};
    static constexpr PromotionalRatesRoutes promotionalRates{};

    // Every group's routes, in the order above.
    static QList<RouteConstant> all() {
        // Starts empty and grows by one group at a time; every call builds all the lists anew. A
        // caller that looks up many routes does better to keep the result than to call this for
        // each lookup.
        QList<RouteConstant> routes;
        // Given a list, QList's operator << appends its elements, so the result is flat and not a
        // list of lists. The order of these lines fixes the indexes: 11 workspace routes first,
        // then the messenger's from 11, the calendar's from 40 and so on.
        routes << WorkspaceRoutes::all();
        routes << MessengerRoutes::all();
        routes << CalendarRoutes::all();
        routes << AuthRoutes::all();
        routes << ProfileRoutes::all();
        routes << ClaimsRoutes::all();
        routes << InformationRoutes::all();
        routes << StoriesRoutes::all();
        routes << ScoreMotivationRoutes::all();
        routes << EducationRoutes::all();
        routes << MediaRoutes::all();
        routes << HealthRoutes::all();
        routes << SportRoutes::all();
        routes << NeedsHelpRoutes::all();
        routes << MotivationRoutes::all();
        routes << BillboardsRoutes::all();
        routes << IdeasRoutes::all();
        routes << TasksRoutes::all();
        routes << ActivitiesRoutes::all();
        routes << MaterialAidsRoutes::all();
        routes << DmsRoutes::all();
        routes << DiscountsRoutes::all();
        routes << QuizzesRoutes::all();
        routes << NewsRoutes::all();
        routes << MailRoutes::all();
        // The last of 26 appends, one for each member above. A new group needs its struct, a
        // member and a line here; without the line everything compiles, but its routes are missing
        // from the result. The three entries added here take indexes 210 to 212, which makes 213
        // in total.
        routes << PromotionalRatesRoutes::all();
        // Returned as collected: equal paths from different groups are all kept, and the names are
        // distinct, so the name can serve as the key of a map built from this list.
        return routes;
    }
};

} // namespace zanth

#include "feature_modules.h"

#include "core_module.h"
#include "zanth_billboards/billboards_module.h"
#include "zanth_education/education_module.h"
#include "zanth_dms_and_insurance/dms_and_insurance_module.h"
#include "zanth_activities/activities_module.h"
#include "zanth_calendar/calendar_module.h"
#include "zanth_claims/claims_module.h"
#include "zanth_discounts/discounts_module.h"
#include "zanth_health/health_module.h"
#include "zanth_ideas/ideas_module.h"
#include "zanth_information/information_module.h"
#include "zanth_mail/mail_module.h"
#include "zanth_material_aid/material_aid_module.h"
#include "zanth_needs_help/needs_help_module.h"
#include "zanth_media/media_module.h"
#include "zanth_messenger/messenger_module.h"
#include "zanth_motivation/motivation_module.h"
#include "zanth_news/news_module.h"
#include "zanth_profile/profile_module.h"
#include "zanth_promotional_rates/promotional_rates_module.h"
#include "zanth_quiz_v2/quiz_v2_module.h"
#include "zanth_score_motivation/score_motivation_module.h"
#include "zanth_settings/settings_module.h"
#include "zanth_sport/sport_module.h"
#include "zanth_stories/stories_module.h"
#include "zanth_tasks/tasks_module.h"
#include "zanth_workspace/workspace_module.h"

namespace zanth {

// An explicit list, one line a module: a static library drops objects that only register
// themselves.
const std::vector<const FeatureModule*>& featureModules() {
    static const CoreModule core;
    static const MediaModule media;
    static const messenger::MessengerModule messenger;
    static const workspace::WorkspaceModule workspace;
    static const profile::ProfileModule profile;
    static const tasks::TasksModule tasks;
    static const calendar::CalendarModule calendar;
    static const claims::ClaimsModule claims;
    static const settings::SettingsModule settings;
    static const mail::MailModule mail;
    static const score::ScoreMotivationModule scoreMotivation;
    static const ideas::IdeasModule ideas;
    static const motivation::MotivationModule motivation;
    static const information::InformationModule information;
    static const stories::StoriesModule stories;
    static const news::NewsModule news;
    static const billboards::BillboardsModule billboards;
    static const education::EducationModule education;
    static const dms::DmsAndInsuranceModule dmsAndInsurance;
    static const quiz::QuizV2Module quizV2;
    static const activities::ActivitiesModule activities;
    static const promotional_rates::PromotionalRatesModule promotionalRates;
    static const material_aid::MaterialAidModule materialAid;
    static const needs_help::NeedsHelpModule needsHelp;
    static const discounts::DiscountsModule discounts;
    static const health::HealthModule health;
    static const sport::SportModule sport;
    static const std::vector<const FeatureModule*> modules{
        &core,
        &media,
        &messenger,
        &workspace,
        &profile,
        &tasks,
        &calendar,
        &claims,
        &settings,
        &mail,
        &scoreMotivation,
        &ideas,
        &motivation,
        &information,
        &stories,
        &news,
        &billboards,
        &education,
        &dmsAndInsurance,
        &quizV2,
        &activities,
        &promotionalRates,
        &materialAid,
        &needsHelp,
        &discounts,
        &health,
        &sport,
    };
    return modules;
}

} // namespace zanth

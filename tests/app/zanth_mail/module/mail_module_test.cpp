// The mail module's wiring: its rows by the start-up order's names, lazily made, and the home
// page's mail source over the mail store.
#include "common/qt_printers.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_mail/mail_module.h"
#include "zanth_mail/stores/dazez_mail_state.h"

#include <gtest/gtest.h>

using namespace zanth;

TEST(MailModule, TheRowsAreLazyAndTheHomeReadsTheMailStore) {
    const mail::MailModule module;
    ServiceRegistry registry;
    std::vector<std::string> names;
    for (const RegistryRow& row : module.rows({})) {
        names.push_back(row.name);
        row.add(registry);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"DazezMailRepository", "DazezMailState"}));
    EXPECT_FALSE(registry.isReady<mail::DazezMailState>());
    FeatureSources sources;
    module.addSources(sources, registry);
    ASSERT_TRUE(sources.mail);
    EXPECT_FALSE(sources.mail->bindableHasMailbox().value());
    EXPECT_TRUE(sources.mail->bindableRecentInbox().value().isEmpty());
    sources.mail->clearLoading();
    EXPECT_FALSE(sources.mail->bindableLoading().value());
}

// The card of a person known only by an e-mail address, at its route's location.

#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_profile/user_details/pages/external_user_details_page.h"

using namespace zanth;
using namespace zanth::profile;

namespace screens {

namespace {

// The contacts list is reached before the card's own location is opened, so the card comes up over
// a list already in place. The wait is for the page's type, which is the same with and without an
// address in `location`.
QImage externalCard(ScreensEnv& env, int width, const QString& location) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(width);
    program.router().go(QStringLiteral("/contacts/all"));
    program.reach(QStringLiteral("/contacts/all"));
    program.router().go(location);
    program.waitFor<ExternalUserDetailsPage>();
    settle(400);
    return program.grab();
}

} // namespace

void addExternalUserShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("external_user"), QStringLiteral("Данные пользователя: внешний адрес"), kWide,
                  [&env](QSize size) {
                      // %40 is the @ sign percent-encoded, as a query value carries it.
                      return externalCard(env, size.width(),
                                          QStringLiteral("/contacts/all/extra-user?email=partner%40example.test"));
                  }});
    // The same route with no query at all: the page gets no address to show.
    shots.append({QStringLiteral("external_user_no_email"), QStringLiteral("Данные пользователя: без адреса"), kWide,
                  [&env](QSize size) { return externalCard(env, size.width(), QStringLiteral("/contacts/all/extra-user")); }});
}

// Nothing here calls the function; it is handed over when this object is constructed.
const ShotsArea kExternalUserShotsArea(QStringLiteral("external_user"), addExternalUserShots);

} // namespace screens

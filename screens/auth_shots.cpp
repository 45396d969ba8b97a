// The sign-in, SMS code, PIN and first-run pages of the whole program against the stand.

#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/components/code_cells_field.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_core/pages/auth/sms_page.h"

#include <stdexcept>

using namespace zanth;

namespace screens {

namespace {

const QString kSignInAt = QStringLiteral("/login");
// The helpers compare these paths with the program's location by plain equality, so each has to
// match the router's path character for character.
const QString kSmsAt = QStringLiteral("/login/sms-check");
const QString kSetPinAt = QStringLiteral("/login/set-pin-code");
const QString kFinishAt = QStringLiteral("/login/finish-installation");
// This text serves two ways: atSetPin waits for it to go, the mismatch shot for it to appear. Both
// look for the whole text, its full stop included.
const QString kMismatch = QStringLiteral("Коды доступа не совпадают.");
const QString kWrongPin = QStringLiteral("Вы ввели неверный код доступа.");

// Hidden views are passed over, so text left on a page that is no longer drawn does not count.
bool authShowsTextContaining(ProgramAtStand& program, const QString& start) {
    for (TextView* view : program.window().findChildren<TextView*>())
        if (view->isVisible() && view->text().contains(start))
            return true;
    return false;
}

// Throws when the text has not come within the limit, so a shot fails with the missing text and
// the location in its message instead of drawing the wrong page. With `exact` off, a part of a
// view's text is enough, which suits texts that end in a changing number.
void waitForAuthText(ProgramAtStand& program, const QString& text, bool exact = true) {
    if (!settleUntil([&] { return exact ? program.showsText(text) : authShowsTextContaining(program, text); },
                     5000))
        throw std::runtime_error("screens: no \"" + text.toStdString() + "\" at " +
                                 program.location().toStdString());
}

// The code page of the account with a second factor.
ProgramAtStand& atSms(ScreensEnv& env) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    // Staying on the page spares a new sign-in, but whatever an earlier shot typed or caused there
    // stays too. The countdown shot is therefore listed ahead of the wrong-code one.
    if (program.location() == kSmsAt)
        return program;
    program.atSignIn();
    program.submitSignIn(QStringLiteral("anna.sokolova"), QStringLiteral("Sokol#77spring"));
    program.reach(kSmsAt);
    waitForAuthText(program, QStringLiteral("Запросить через"), false);
    return program;
}

// The PIN choice after a sign-in without a second factor, its entry empty.
ProgramAtStand& atSetPin(ScreensEnv& env) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    // The account here is another one than in atSms: it goes from the password straight to the PIN
    // choice.
    if (program.location() != kSetPinAt) {
        program.atSignIn();
        program.submitSignIn(QStringLiteral("ivan.petrov"), QStringLiteral("Lumo-2024!"));
        program.reach(kSetPinAt);
    }
    // A mismatch clears itself after its second.
    settleUntil([&] { return !program.showsText(kMismatch); }, 3000);
    return program;
}

// Goes through atSetPin, and so through a sign-in if need be, unless the finish page is already
// open. The licence and biometrics shots leave that page, so the next call after them walks the
// whole way again.
ProgramAtStand& atFinish(ScreensEnv& env) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    if (program.location() == kFinishAt)
        return program;
    atSetPin(env);
    settle(200);
    const QString pin = QString::fromLatin1(ProgramAtStand::kPin);
    // The page asks for the PIN and then for its repetition. Typing it twice in one run fills both
    // entries with equal codes, which is what leads on to the finish page.
    ProgramAtStand::typeDigits(program.waitFor<LockScreen>(), pin + pin);
    program.reach(kFinishAt);
    waitForAuthText(program, QStringLiteral("Пин-код успешно установлен"));
    return program;
}

// The width comes first, so that the grabbed image has the new layout. Of a shot's size only the
// width is used here.
QImage authGrabAt(ProgramAtStand& program, int width) {
    program.setWidth(width);
    return program.grab();
}

} // namespace

// The lambdas keep `env` by reference and run after this function has returned, so `env` has to
// outlive the list of shots.
void addAuthShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("login_1280"), QStringLiteral("sign-in, 1280"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.atSignIn();
                      return authGrabAt(program, size.width());
                  }});
    shots.append({QStringLiteral("login_639"), QStringLiteral("sign-in, 639"), kNarrow, [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.atSignIn();
                      return authGrabAt(program, size.width());
                  }});
    shots.append({QStringLiteral("sms_countdown"), QStringLiteral("SMS code, resend countdown"), kWide,
                  [&env](QSize size) { return authGrabAt(atSms(env), size.width()); }});
    shots.append(
        {QStringLiteral("sms_error"), QStringLiteral("SMS code, wrong code"), kWide, [&env](QSize size) {
             ProgramAtStand& program = atSms(env);
             program.setWidth(size.width());
             auto* page = program.waitFor<SmsPage>();
             ProgramAtStand::typeDigits(page ? page->codeField() : nullptr, QStringLiteral("111111"));
             // Only the start of the message is looked for, since the number of attempts left
             // follows it.
             waitForAuthText(program, QStringLiteral("Осталось попыток"), false);
             return program.grab();
         }});
    shots.append(
        {QStringLiteral("lock_mismatch"), QStringLiteral("set PIN, codes differ"), kWide, [&env](QSize size) {
             ProgramAtStand& program = atSetPin(env);
             program.setWidth(size.width());
             // Ten digits make two entries of five: 12345 is the choice and 54321 the repetition,
             // so the codes differ.
             ProgramAtStand::typeDigits(program.waitFor<LockScreen>(), QStringLiteral("1234554321"));
             waitForAuthText(program, kMismatch);
             return program.grab();
         }});
    shots.append({QStringLiteral("finish"), QStringLiteral("finish installation"), kWide,
                  [&env](QSize size) { return authGrabAt(atFinish(env), size.width()); }});
    shots.append({QStringLiteral("licence"), QStringLiteral("licence agreement"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = atFinish(env);
                      program.router().go(QStringLiteral("/login/license-agreement"));
                      waitForAuthText(program, QStringLiteral("Соглашение о конфиденциальности"));
                      return authGrabAt(program, size.width());
                  }});
    shots.append({QStringLiteral("set_biometrics"), QStringLiteral("set biometrics (unreachable)"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atFinish(env);
                      program.router().go(QStringLiteral("/login/set-biometric"));
                      program.reach(QStringLiteral("/login/set-biometric"));
                      return authGrabAt(program, size.width());
                  }});
    shots.append({QStringLiteral("lock_empty"), QStringLiteral("lock screen"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.locked();
                      return authGrabAt(program, size.width());
                  }});
    shots.append(
        {QStringLiteral("lock_error"), QStringLiteral("lock screen, wrong PIN"), kWide, [&env](QSize size) {
             ProgramAtStand& program = env.use<ProgramAtStand>();
             program.locked();
             program.setWidth(size.width());
             ProgramAtStand::typeDigits(program.waitFor<LockScreen>(), QStringLiteral("24680"));
             waitForAuthText(program, kWrongPin);
             // The image is taken before the unlocking below, which replaces the lock screen.
             QImage image = program.grab();
             // The count of wrong PINs survives restarts: the right one resets it.
             program.signedInAndUnlocked();
             return image;
         }});
}

// The function is handed over, not called, so listing the area needs no ScreensEnv yet.
const ShotsArea kAuthShotsArea(QStringLiteral("auth"), addAuthShots, 20);

} // namespace screens

#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_mail/stores/dazez_mail_state.h"

#include <QApplication>
#include <QTest>

namespace screens {

namespace {

zanth::mail::DazezMailState& mail() {
    return zanth::ServiceRegistry::instance().get<zanth::mail::DazezMailState>();
}

// Taps the first shown surface of that name (and accessible name, when given).
bool tap(const QString& objectName, const QString& name = {}) {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* surface : top->findChildren<zanth::InkSurface*>(objectName))
            if (surface->isVisible() && (name.isEmpty() || surface->accessibleName() == name))
                return surface->trigger();
    return false;
}

} // namespace

void addMailShots(QList<Shot>& shots, ScreensEnv& env) {
    const auto mailbox = [&env](QSize size) {
        ProgramAtStand& program = env.use<ProgramAtStand>();
        program.signedInAndUnlocked();
        program.setWidth(size.width());
        program.router().go(QStringLiteral("/services/mailbox"));
        program.reach(QStringLiteral("/services/mailbox"));
        // Each shot starts at the inbox, whatever folder the one before left open.
        mail().switchToInbox();
        settleUntil([] { return mail().mailboxState().messages().size() >= 100 && !mail().mailboxState().isLoading(); });
        settle(300);
        return &program;
    };
    shots.append({QStringLiteral("mailbox_inbox"), QStringLiteral("Почта: входящие, свежесть и счётчик"), kWide,
                  [mailbox](QSize size) { return mailbox(size)->grab(); }});
    shots.append({QStringLiteral("mailbox_folders"), QStringLiteral("Почта: панель папок"), kWide, [mailbox](QSize size) {
                      ProgramAtStand* program = mailbox(size);
                      tap(QStringLiteral("MailboxFoldersButton"));
                      settle(500);
                      QImage shot = program->grab();
                      // The panel is closed again, or the next shot of the same program draws it.
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program->window(),
                                      Qt::Key_Escape);
                      settle(400);
                      return shot;
                  }});
    shots.append({QStringLiteral("mailbox_custom_folder"), QStringLiteral("Почта: своя папка"), kWide, [mailbox](QSize size) {
                      ProgramAtStand* program = mailbox(size);
                      mail().mailboxState().selectFolder(mail().customFolders().value(0));
                      settleUntil([] { return mail().mailboxState().messages().size() == 14; });
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("mailbox_message"), QStringLiteral("Письмо: получатели, таблица и вложение"), kWide,
                  [mailbox](QSize size) {
                      ProgramAtStand* program = mailbox(size);
                      QString href;
                      for (const zanth::MailboxMessage& m : mail().mailboxState().messages())
                          if (m.subject == QStringLiteral("Итоги квартала: таблица показателей"))
                              href = m.href;
                      zanth::nav::goToMailboxMessagePage(zanth::ServiceRegistry::instance(), href);
                      program->reach(QStringLiteral("/services/mailbox/message"));
                      settleUntil([program] { return program->showsText(QStringLiteral("От:")); });
                      tap(QStringLiteral("MailboxMessageRecipientsToggle"));
                      settle(400);
                      return program->grab();
                  }});
}

const ShotsArea kMailShotsArea(QStringLiteral("mail"), addMailShots);

} // namespace screens

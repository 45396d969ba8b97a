/*
 * Registers the pictures of the mailbox and of single letters under the area "mail". Two local
 * functions carry the setup: mailbox brings the program to a filled inbox, and letter builds on it
 * to open one letter and wait for a given text. The shots share one program, one mail state and
 * one stand, so a shot that opens a dialog or a panel closes it again, while the open folder is
 * put right by the next call of mailbox. Failures are staged by queueing an answer on the stand
 * before the request that will take it.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/feature_module.h"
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
    // Looks through all top-level widgets, so surfaces in dialogs with a window of their own are
    // found too. An empty name accepts any accessible name. The result is that of trigger() for
    // the first match, or false when nothing matches.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* surface : top->findChildren<zanth::InkSurface*>(objectName))
            if (surface->isVisible() && (name.isEmpty() || surface->accessibleName() == name))
                return surface->trigger();
    return false;
}

// The next request of that path answers as the fields say (a JSON object's inside).
void script(ProgramAtStand& program, const char* answer,
            const QString& path = QStringLiteral("/lumo-email/api/v1/email/message")) {
    // answer goes inside the braces, after the method and path, so it holds bare fields such as
    // "status": 500, "json": {...} without braces around them. The two-argument arg() fills both
    // places in one pass, so a percent sign with a digit inside path is not taken for a
    // placeholder.
    program.stand().control("POST", QStringLiteral("/_stand/script"),
                            QStringLiteral(R"({"method": "POST", "path": "%1", %2})").arg(path, QString::fromUtf8(answer)).toUtf8());
}

// Closes the dialog on top, as Escape does, or the next shot of the same program draws it.
void closeMailDialog(ProgramAtStand& program) {
    // The key goes to the focused widget, which is inside the dialog when one is open; the main
    // window serves when nothing has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program.window(), Qt::Key_Escape);
    settle(400);
}

} // namespace

void addMailShots(QList<Shot>& shots, ScreensEnv& env) {
    // Copied into the shots below, it keeps env by reference, so env must outlive them. It returns
    // a pointer to the shared program for the caller to go on with.
    const auto mailbox = [&env](QSize size) {
        ProgramAtStand& program = env.use<ProgramAtStand>();
        program.signedInAndUnlocked();
        program.setWidth(size.width());
        program.router().go(QStringLiteral("/services/mailbox"));
        program.reach(QStringLiteral("/services/mailbox"));
        // Each shot starts at the inbox, whatever folder the one before left open.
        mail().switchToInbox();
        // An inbox counts as filled at 100 letters. The size is tested together with isLoading(),
        // since the list of another folder or a reload under way could meet one of the two alone.
        settleUntil([] { return mail().mailboxState().messages().size() >= 100 && !mail().mailboxState().isLoading(); });
        // A shot before may have left the inbox empty (its page answered with none): read it again.
        if (mail().mailboxState().messages().size() < 100) {
            // Needed after mailbox_loading, for example: its scripted reply has an empty data
            // array, so the inbox holds 0 letters, which is below 100. Passing true asks for a
            // fresh read instead of keeping what is there.
            mail().switchToInbox(true);
            settleUntil([] { return mail().mailboxState().messages().size() >= 100 && !mail().mailboxState().isLoading(); });
        }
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
                      // value(0) gives a default folder instead of failing when the list is empty.
                      // The wait for exactly 14 letters tells this folder from the inbox just
                      // left, which has at least 100.
                      mail().mailboxState().selectFolder(mail().customFolders().value(0));
                      settleUntil([] { return mail().mailboxState().messages().size() == 14; });
                      settle(300);
                      return program->grab();
                  }});
    // A letter of the stand's inbox opened from the list, its page shown.
    const auto letter = [mailbox](QSize size, const QString& subject, const QString& waitFor) {
        // The text to wait for is chosen by the caller, because the same letter ends in different
        // states: its contents, a notice that it did not load, or an error.
        ProgramAtStand* program = mailbox(size);
        QString href;
        // The subject has to match in full. The loop runs to the end, so among letters with equal
        // subjects the last one is opened.
        for (const zanth::MailboxMessage& m : mail().mailboxState().messages())
            if (m.subject == subject)
                href = m.href;
        // The letter is opened through the mail feature's own navigation and password gate, the
        // way the program does it, not by a bare route.
        zanth::nav::goToMailboxMessagePage(zanth::dazezPasswordGate(zanth::ServiceRegistry::instance()), href);
        program->reach(QStringLiteral("/services/mailbox/message"));
        settleUntil([program, waitFor] { return program->showsText(waitFor); });
        settle(300);
        return program;
    };
    const QString quarterly = QStringLiteral("Итоги квартала: таблица показателей");
    shots.append({QStringLiteral("mailbox_message"), QStringLiteral("Письмо: получатели, таблица и вложение"), kWide,
                  [letter, quarterly](QSize size) {
                      ProgramAtStand* program = letter(size, quarterly, QStringLiteral("От:"));
                      tap(QStringLiteral("MailboxMessageRecipientsToggle"));
                      settle(400);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("mailbox_message_collapsed"), QStringLiteral("Письмо: получатели скрыты"), kWide,
                  [letter, quarterly](QSize size) { return letter(size, quarterly, QStringLiteral("Подробнее"))->grab(); }});
    shots.append({QStringLiteral("mailbox_message_attachment"), QStringLiteral("Письмо: вложения не открываются"), kWide,
                  [letter, quarterly](QSize size) {
                      ProgramAtStand* program = letter(size, quarterly, QStringLiteral("Вложение"));
                      tap(QStringLiteral("MailboxMessagePage__clip"));
                      settleUntil([program] { return program->showsText(QStringLiteral("Внимание")); });
                      settle(400);
                      QImage shot = program->grab();
                      closeMailDialog(*program);
                      return shot;
                  }});
    shots.append({QStringLiteral("mailbox_message_not_loaded"), QStringLiteral("Письмо: без данных"), kWide,
                  [letter, quarterly, &env](QSize size) {
                      // Queued before letter() opens the page, because the request for the letter
                      // is the one that takes it. The reply reports success but has no data, which
                      // is the case this picture shows.
                      script(env.use<ProgramAtStand>(), R"("json": {"success": true})");
                      return letter(size, quarterly, QStringLiteral("Не удалось загрузить письмо"))->grab();
                  }});
    shots.append({QStringLiteral("mailbox_message_error"), QStringLiteral("Письмо: ошибка загрузки"), kWide,
                  [letter, quarterly, &env](QSize size) {
                      script(env.use<ProgramAtStand>(),
                             R"("status": 500, "json": {"success": false, "errors": [{"code": "MAIL-E0500", "message": "Сервер почты не отвечает"}]})");
                      ProgramAtStand* program = letter(size, quarterly, QStringLiteral("Произошла ошибка"));
                      QImage shot = program->grab();
                      closeMailDialog(*program);
                      return shot;
                  }});
    shots.append({QStringLiteral("mailbox_loading"), QStringLiteral("Почта: загрузка"), kWide, [mailbox, &env](QSize size) {
                      // mailbox has to run before the script is queued, or its own reading of the
                      // inbox could take the delayed answer.
                      ProgramAtStand* program = mailbox(size);
                      // The next page of letters answers late: the list shows its placeholders meanwhile.
                      script(env.use<ProgramAtStand>(), R"("delayMs": 4000, "json": {"success": true, "data": []})",
                             QStringLiteral("/lumo-email/api/v1/email"));
                      mail().switchToInbox(true);
                      // A pause of 500 is well inside the delay of 4000, so the placeholders are
                      // still up when the picture is taken.
                      settle(500);
                      QImage shot = program->grab();
                      // The shot does not return until the list has stopped loading, so the late
                      // answer cannot arrive in the middle of the next one. The inbox is empty
                      // after it, which mailbox repairs by reading again.
                      program->stand().control("POST", QStringLiteral("/_stand/release"));
                      settleUntil([] { return !mail().mailboxState().isLoading(); }, 8000);
                      return shot;
                  }});
    shots.append({QStringLiteral("mailbox_empty"), QStringLiteral("Почта: писем нет"), kWide, [mailbox](QSize size) {
                      ProgramAtStand* program = mailbox(size);
                      // The stand's custom folder without links holds no letters.
                      for (const zanth::MailboxCustomFolder& folder : mail().customFolders())
                          if (!folder.messagesLink())
                              mail().mailboxState().selectFolder(folder);
                      // The text shows that the empty folder is drawn; a size of 0 would not tell
                      // it from a list still loading.
                      settleUntil([program] { return program->showsText(QStringLiteral("Писем нет")); });
                      settle(300);
                      return program->grab();
                  }});
}

const ShotsArea kMailShotsArea(QStringLiteral("mail"), addMailShots);

} // namespace screens

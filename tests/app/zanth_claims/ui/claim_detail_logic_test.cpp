// What the detail page, its thread and its dialogs decide from a claim alone: the composed texts,
// the actions of each status, the thread's steps and the connectors' heights on fixed metrics.

#include "zanth_claims/comments/services/claim_comments_repository.h"
#include "zanth_claims/comments/ui/zanth_steppers_claim_comment.h"
#include "zanth_claims/pages/detail/claim_detail_page.h"
#include "zanth_claims/pages/detail/claim_detail_sections.h"
#include "zanth_claims/ui/claim_submit_handler.h"
#include "zanth_claims/ui/claims_dialogs.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/json.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <boost/json/serialize.hpp>

#include <cmath>
#include <memory>

using namespace zanth;
using namespace zanth::claims;

namespace {

template <typename Kind> std::shared_ptr<Kind> claimOf(ClaimType type, ClaimStatus status, std::int64_t returns = 0) {
    auto claim = std::make_shared<Kind>();
    claim->id = 7;
    claim->claimType = type;
    claim->status = status;
    claim->wasReturnInWork = returns;
    return claim;
}

TEST(ClaimsDialogsTexts, NameTheClaimAndKeepTheirSeparators) {
    const auto claim = claimOf<Claim>(ClaimType::cleaning, ClaimStatus::completed);
    // Without a store that knows the type, the value's own name stands for it.
    EXPECT_EQ(ClaimsDialogs::returnToWorkText(nullptr, *claim),
              QStringLiteral("Вернуть заявку №7 «cleaning» на доработку можно только 1 раз."));
    EXPECT_EQ(ClaimsDialogs::confirmExecutionText(nullptr, *claim),
              QStringLiteral("Заявка №7 «cleaning» будет переведена в статус Закрыто"));
    EXPECT_EQ(ClaimsDialogs::failedToLoadTitle(QStringLiteral("a.png b.png ")), QStringLiteral("Файл a.png b.png не загружен!"));
    const QString files = ClaimsDialogs::failedToLoadFilesText();
    EXPECT_TRUE(files.startsWith(QStringLiteral("Пожалуйста, выберите фотографии ") + QChar(0x2028) + QStringLiteral("в доступном")));
    EXPECT_TRUE(files.endsWith(QStringLiteral("не более 5") + QChar(0x00A0) + QStringLiteral("Мб")));
    EXPECT_EQ(toString(ClaimsAlertDialogType::errorFile), QStringLiteral("ClaimsAlertDialogType.errorFile"));
}

TEST(ClaimsDialogsTexts, TheCreationFailureOpensWithItsSentenceOnce) {
    const std::vector<std::pair<QString, QString>> rows{
        {QStringLiteral("Сервис недоступен"), QStringLiteral("Не удалось создать заявку. Сервис недоступен")},
        {QStringLiteral("Не удалось создать заявку. Заполните обязательные поля"),
         QStringLiteral("Не удалось создать заявку. Заполните обязательные поля")},
        {QStringLiteral("Не удалось создать заявку Материальная помощь (Смерть)"),
         QStringLiteral("Не удалось создать заявку Материальная помощь (Смерть)")},
        {QString(), QStringLiteral("Не удалось создать заявку. ")},
    };
    for (const auto& [error, shown] : rows) {
        SCOPED_TRACE(error.toStdString());
        EXPECT_EQ(ClaimsDialogs::createClaimFailedText(error), shown);
    }
}

TEST(ClaimCreatedNotice, NamesTheSectionOfTheKindAndLeadsToItsList) {
    struct Row {
        ClaimType type;
        const char* title;
        const char* section; // "": no text
        const char* route;   // "": the form stays
    };
    const Row rows[] = {
        {ClaimType::vdi8888, "Заявка создана", "8888", "request_8888"},
        {ClaimType::death, "Заявка создана", "материальная помощь", "material_aid"},
        {ClaimType::feedback, "Заявка создана", "обратная связь", "feedback_page"},
        {ClaimType::ndfl2, "Запрос отправлен", "справки", "work_and_salary"},
        {ClaimType::workBook, "Запрос отправлен", "справки", "work_and_salary"},
        {ClaimType::cleaning, "Заявка создана", "заявки на снабжение", "claim_supply_page"},
        // A kind of no section: the title alone, and the form stays after "Хорошо".
        {ClaimType::recruitment, "Заявка создана", "", ""},
        {ClaimType::passBlocking, "Заявка создана", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(claimType2Str(row.type).toStdString());
        const ClaimCreatedNotice notice = ClaimSubmitHandlerMixin::noticeFor(row.type);
        EXPECT_EQ(notice.title, QString::fromUtf8(row.title));
        const QString section = QString::fromUtf8(row.section);
        EXPECT_EQ(notice.text,
                  section.isEmpty() ? QString() : QStringLiteral("Отслеживать статус заявки можно в разделе ") + section);
        EXPECT_EQ(notice.route.value_or(QString()), QString::fromUtf8(row.route));
    }
}

TEST(ClaimDetailActions, FollowTheStatusAndTheKind) {
    struct Row {
        ClaimPtr claim;
        const char* main;
        const char* secondary;
    };
    const std::vector<Row> rows{
        {claimOf<Request8888Claim>(ClaimType::workplace8888, ClaimStatus::completed), "Подтвердить исполнение заявки",
         "Вернуть в работу"},
        // Returned once already: only the confirmation.
        {claimOf<Request8888Claim>(ClaimType::workplace8888, ClaimStatus::completed, 1), "Подтвердить исполнение заявки", ""},
        {claimOf<Claim>(ClaimType::cleaning, ClaimStatus::completed), "Подтвердить исполнение заявки", "Вернуть в работу"},
        {claimOf<Claim>(ClaimType::cleaning, ClaimStatus::draft), "Изменить данные", "Удалить заявку"},
        {claimOf<Request8888Claim>(ClaimType::vdi8888, ClaimStatus::containsViruses), "Изменить данные", "Удалить заявку"},
        {claimOf<MatAidClaim>(ClaimType::death, ClaimStatus::draft), "Изменить данные", "Удалить заявку"},
        {claimOf<MatAidClaim>(ClaimType::death, ClaimStatus::completed), "", ""},
        {claimOf<WorkAndSalaryClaim>(ClaimType::ndfl2, ClaimStatus::completed), "", ""},
        {claimOf<WorkAndSalaryClaim>(ClaimType::ndfl2, ClaimStatus::draft), "", ""},
        {claimOf<Claim>(ClaimType::cleaning, ClaimStatus::registered), "", ""},
        {claimOf<Request8888Claim>(ClaimType::vdi8888, ClaimStatus::inWork), "", ""},
        {claimOf<Claim>(ClaimType::cleaning, ClaimStatus::closed), "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(claimStatusCode(row.claim->status).toStdString() + " " + claimType2Str(row.claim->claimType).toStdString());
        const ClaimDetailActions actions = claimDetailActions(*row.claim);
        EXPECT_EQ(actions.main, QString::fromUtf8(row.main));
        EXPECT_EQ(actions.secondary, QString::fromUtf8(row.secondary));
    }
}

// Ten pixels a character, twenty a line: what a line limit and a narrower width change is visible.
int fixedMeasure(const QString& text, const TextStyle&, int width, int maxLines) {
    if (text.isEmpty())
        return 0;
    const int lines = int(std::ceil(text.size() * 10.0 / width));
    return std::min(lines, maxLines) * 20;
}

TEST(ClaimCommentSteps, ConnectorsAddTheirPartsAndNoGapAfterTheLast) {
    ZanthSteppersClaimCommentItem other;
    other.subtitle = QStringLiteral("Служба");         // one line: 20 + 4
    other.text = QString(25, QLatin1Char('x'));         // 250 px at 100: three lines, 60 + 4
    other.caption = QStringLiteral("01.01.2024 10:00"); // 160 px: two lines at 100, one line limit: 20
    const int w = 100;
    // No title: 8 above the dot, and 8 for the dot.
    EXPECT_EQ(ZanthSteppersClaimComment::connectorHeight(other, w, true, fixedMeasure), 24 + 64 + 20 - 8 - 8);
    EXPECT_EQ(ZanthSteppersClaimComment::connectorHeight(other, w, false, fixedMeasure), 24 + 64 + 20 + 16 - 16);

    ZanthSteppersClaimCommentItem own = other;
    own.title = QString(9, QLatin1Char('t')); // 90 px: one line at 100, two beside the icon (86)
    own.titleMaxLines = 2;
    own.titleIcon = 0xE826;
    own.attachments = QStringList{QStringLiteral("a")};
    own.text = QString(200, QLatin1Char('x')); // twenty lines cut to fifteen
    EXPECT_EQ(ZanthSteppersClaimComment::connectorHeight(own, w, true, fixedMeasure),
              (40 + 4) + 24 + (300 + 4) + 20 + (52 + 4 + 8) - 4 - 8);
    EXPECT_EQ(ZanthSteppersClaimComment::contentWidth(400), 400 - 68);
}

ClaimComment comment(std::int64_t id, bool mine, ClaimCommentStatus status) {
    ClaimComment c;
    c.id = id;
    c.itsMine = mine;
    c.status = status;
    c.author = mine ? QStringLiteral("Иван Петров") : QStringLiteral("Служба 8888");
    c.text = QStringLiteral("текст");
    c.itemDate = QDateTime(QDate(2024, 6, 20), QTime(9, 0));
    return c;
}

TEST(ClaimCommentSteps, OnlyTheLastOwnUnsentCommentOpensForEditing) {
    ClaimComment edited = comment(1, true, ClaimCommentStatus::draft);
    edited.edited = true;
    edited.statusUpdated = QDateTime(QDate(2024, 6, 21), QTime(11, 30));
    const QList<ClaimComment> thread{edited, comment(2, false, ClaimCommentStatus::inWork),
                                     comment(3, true, ClaimCommentStatus::draft)};
    std::optional<std::int64_t> opened;
    auto steps = claimCommentSteps(ZanthTheme::light(), thread, [&](const ClaimComment& c) { opened = c.id; }, {});
    ASSERT_EQ(steps.size(), 3);
    // An earlier draft never opens; its date is the change's, with the small pencil.
    EXPECT_EQ(steps[0].title, QStringLiteral("Не отправлено"));
    EXPECT_FALSE(steps[0].onTap);
    EXPECT_FALSE(steps[0].titleIcon);
    EXPECT_EQ(steps[0].caption, QStringLiteral("21.06.2024 11:30"));
    EXPECT_EQ(steps[0].captionIcon, std::optional<char32_t>(0xE826));
    // Somebody else's: no label, the grey dot, its own date.
    EXPECT_FALSE(steps[1].title);
    EXPECT_EQ(steps[1].markerColor, QColor::fromRgba(0xFFB0B1B2));
    EXPECT_EQ(steps[1].caption, QStringLiteral("20.06.2024 09:00"));
    EXPECT_EQ(steps[2].markerColor, QColor::fromRgba(0xFFF23030));
    EXPECT_EQ(steps[2].titleIcon, std::optional<char32_t>(0xE826));
    ASSERT_TRUE(steps[2].onTap);
    steps[2].onTap();
    EXPECT_EQ(opened, std::optional<std::int64_t>(3));

    for (const ClaimCommentStatus sent : {ClaimCommentStatus::registered, ClaimCommentStatus::check}) {
        const auto last = claimCommentSteps(ZanthTheme::dark(), {comment(4, true, sent)}, [](const ClaimComment&) {}, {});
        EXPECT_FALSE(last[0].onTap);
        EXPECT_FALSE(last[0].titleIcon);
    }
    EXPECT_EQ(claimCommentSteps(ZanthTheme::light(), {comment(5, true, ClaimCommentStatus::registered)}, {}, {})[0].title,
              QStringLiteral("Отправлено"));
}

TEST(ClaimCommentRequest, CarriesTheIdOnlyOnUpdateAndTheTextOnlyWhenGiven) {
    ClaimCommentCreationRequest create;
    create.idClaim = 42;
    create.text = QStringLiteral("Готово");
    create.hasFiles = true;
    EXPECT_EQ(boost::json::serialize(create.toJson()), R"({"idClaim":42,"text":"Готово","hasFiles":true})");
    ClaimCommentCreationRequest update = create;
    update.id = 57;
    update.text.reset();
    update.hasFiles = false;
    EXPECT_EQ(boost::json::serialize(update.toJson()), R"({"idClaim":42,"id":57,"hasFiles":false})");
}

} // namespace

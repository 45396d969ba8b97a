// Pass blocking over the stand, driven by its own controls: the reason, the warning, the PIN page
// in front of the sending, its wrong attempts kept across openings, and the service's refusal.

#include "claims_pages_stand.h"
#include "zanth_claims/forms/pages/pass_block/pass_block_pages.h"
#include "zanth_claims/forms/stores/pass_block/pass_block_state.h"
#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/services/settings/pin_hash.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"

#include <boost/json/parse.hpp>

namespace zanth::claims {
namespace {

using namespace testsupport;

class PassBlockStand : public stand::ClaimsPagesStand {
protected:
    void SetUp() override {
        ClaimsPagesStand::SetUp();
        settings->setPinCode(pin_hash::hash(QStringLiteral("24680")));
        settings->setPinChangeAttempts(0);
    }
    void TearDown() override {
        delete pin;
        pin = nullptr;
        ClaimsPagesStand::TearDown();
    }
    PassBlockPagesContext passContext() {
        PassBlockPagesContext c;
        c.claims = context();
        c.storage = settings.get();
        c.officeSites = QStringLiteral("Пример-Плаза");
        c.openSending = [this](PassBlockingType type) { opened << passBlockingRouteType(type); };
        c.openPinCheck = [this](PassBlockingType type, PinCheckCallback callback) {
            opened << QStringLiteral("check_pin/") + passBlockingRouteType(type);
            pinCallback = std::move(callback);
        };
        c.closePin = [this] { ++pinClosed; };
        c.popUntilFirstRoute = [this] { ++wentToFirst; };
        c.showSnackBar = [this](QString text) { snacks << text; };
        c.showInfo = [this](QString text) { infos << text; };
        return c;
    }
    PassBlockSending* openSending(PassBlockingType type) {
        auto* sending = show(new PassBlockSending(passContext(), type));
        EXPECT_TRUE(waitFor([sending] { return sending->store().isInitialized(); }));
        settle();
        return sending;
    }
    bool enabled(PassBlockSending* sending) { return sending->sendButton()->showsEnabled(); }
    // The warning's answer, then the PIN page the confirmation asked for.
    void answerWarning(const char* button) {
        QWidget* dialog = nullptr;
        ASSERT_TRUE(waitFor([&] { return (dialog = named("PassBlockWarningDialog")) != nullptr; }));
        settle();
        EXPECT_TRUE(showing(QStringLiteral("Внимание")));
        tap(labelled(dialog, QString::fromLatin1(button)));
        settle();
    }
    // The PIN page as its route builds it, over the callback the sending page handed on.
    CheckPinPage* openPin() {
        delete pin;
        pin = new CheckPinPage(passContext(), pinCallback);
        pin->resize(800, 1200);
        pin->setAttribute(Qt::WA_DontShowOnScreen);
        pin->show();
        settle();
        return pin;
    }
    void typePin(const QString& digits) {
        for (QChar digit : digits) {
            QTest::keyClick(pin->lockScreen(), Qt::Key(Qt::Key_0 + digit.digitValue()));
            settle(1);
        }
    }
    std::vector<boost::json::object> created() {
        std::vector<boost::json::object> bodies;
        for (const std::string& body : received("create"))
            bodies.push_back(boost::json::parse(body).as_object());
        return bodies;
    }

    QStringList opened;
    QStringList infos;
    PinCheckCallback pinCallback;
    CheckPinPage* pin = nullptr;
    int pinClosed = 0;
    int wentToFirst = 0;
};

TEST_F(PassBlockStand, ALostPassIsSentWithItsLabelOnlyAfterTheWarningAndTheRightPin) {
    auto* sending = openSending(PassBlockingType::lost);
    EXPECT_FALSE(named("PassBlockLostReasonField"));
    EXPECT_TRUE(showing(QStringLiteral("Получить в бюро пропусков новый пропуск.")));
    ASSERT_TRUE(enabled(sending));

    // "Отмена" sends nothing and asks for no PIN.
    tap(sending->sendButton());
    answerWarning("@idCancelBtn");
    EXPECT_TRUE(opened.isEmpty());

    tap(sending->sendButton());
    answerWarning("@idConfirmBtn");
    ASSERT_EQ(opened, QStringList{QStringLiteral("check_pin/passBlocking-lost")});
    openPin();
    // Letters on the PIN page are no digits: nothing is checked, nothing is sent.
    QTest::keyClicks(pin->lockScreen(), QStringLiteral("abcde"));
    settle();
    EXPECT_TRUE(created().empty());
    typePin(QStringLiteral("24680"));
    ASSERT_TRUE(waitFor([&] { return !snacks.isEmpty(); }));
    EXPECT_EQ(pinClosed, 1);
    EXPECT_EQ(wentToFirst, 1);
    EXPECT_EQ(snacks, QStringList{QStringLiteral("Запрос на блокировку пропуска отправлен.")});
    const auto bodies = created();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(boost::json::serialize(bodies[0]),
              R"({"claimType":"PASS_BLOCKING","vspNumber":"4f1c2a9e-7b3d-4e21-9a55-0c6d8e1f2b30","description":"Утрачен","subTypePassBlocking":"PASS_BLOCKING_LOST"})");
}

TEST_F(PassBlockStand, AnotherReasonNeedsFourCharactersAndGoesAsTypedWithoutAUnit) {
    unit = std::nullopt;
    auto* sending = openSending(PassBlockingType::other);
    ASSERT_TRUE(named("PassBlockLostReasonField"));
    EXPECT_TRUE(showing(QStringLiteral("По окончанию рабочего дня сдать дежурную электронную карту в бюро пропусков.")));
    const struct {
        const char* typed;
        bool enabled;
    } cases[] = {{"", false}, {"ab ", false}, {"ab  ", true}, {"    ", true}};
    for (const auto& c : cases) {
        sending->store().reasonController().setText(QString::fromLatin1(c.typed));
        settle(2);
        EXPECT_EQ(enabled(sending), c.enabled) << '"' << c.typed << '"';
    }
    typeInto(named("PassBlockLostReasonField"), QStringLiteral("x"));
    EXPECT_EQ(sending->store().reason(), QStringLiteral("    x"));
    tap(sending->sendButton());
    answerWarning("@idConfirmBtn");
    openPin();
    typePin(QStringLiteral("24680"));
    ASSERT_TRUE(waitFor([&] { return !snacks.isEmpty(); }));
    const auto bodies = created();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(boost::json::serialize(bodies[0]),
              R"({"claimType":"PASS_BLOCKING","description":"    x","subTypePassBlocking":"PASS_BLOCKING_OTHER"})");
}

TEST_F(PassBlockStand, ThreeWrongPinsAcrossOpeningsCloseThePageAndSendNothingUntilTheRightUnlock) {
    auto* sending = openSending(PassBlockingType::lost);
    tap(sending->sendButton());
    answerWarning("@idConfirmBtn");
    openPin();
    typePin(QStringLiteral("11111"));
    ASSERT_TRUE(waitFor([&] { return settings->pinChangeAttempts() == 1; }));
    // Opened again, the wrong one is still counted.
    openPin();
    typePin(QStringLiteral("22222"));
    ASSERT_TRUE(waitFor([&] { return settings->pinChangeAttempts() == 2; }));
    openPin();
    typePin(QStringLiteral("33333"));
    ASSERT_TRUE(waitFor([&] { return !infos.isEmpty(); }));
    EXPECT_EQ(infos, QStringList{QStringLiteral("Вы превысили допустимое количество попыток ввода пин-кода")});
    EXPECT_EQ(pinClosed, 1);
    EXPECT_EQ(settings->pinChangeAttempts(), 3);

    // Opened again: straight into the alert, the right PIN no longer counts.
    openPin();
    ASSERT_TRUE(waitFor([&] { return infos.size() == 2; }));
    EXPECT_EQ(pinClosed, 2);
    typePin(QStringLiteral("24680"));
    settle(10);
    EXPECT_TRUE(created().empty());
    EXPECT_TRUE(snacks.isEmpty());
}

TEST_F(PassBlockStand, ARefusalShowsTheServicesTextWithTheRequestIdAndKeepsThePage) {
    auto* sending = openSending(PassBlockingType::lost);
    stand.script({.method = "POST",
                  .path = "/lumo-requests/api/v1/request",
                  .status = 500,
                  .json = R"({"success": false, "errors": [{"code": "REQ-E0500", "message": "Сервис недоступен"}]})"});
    tap(sending->sendButton());
    answerWarning("@idConfirmBtn");
    openPin();
    typePin(QStringLiteral("24680"));
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = named("PassBlockFailedDialog")) != nullptr; }));
    settle();
    EXPECT_TRUE(showing(QStringLiteral("Заявка не принята")));
    const QString text = sending->store().error() + QStringLiteral("\nПопробуйте отправить заявку повторно");
    EXPECT_FALSE(sending->store().error().isEmpty());
    EXPECT_TRUE(showing(text)) << text.toStdString();
    // The failed call's request id, when it had one, is offered for copying.
    EXPECT_EQ(showing(QStringLiteral("x-request-id")), !sending->store().requestId().isEmpty());
    EXPECT_TRUE(snacks.isEmpty());
    EXPECT_EQ(wentToFirst, 0);
    tap(labelled(dialog, QStringLiteral("@idModalBtn")));
    ASSERT_TRUE(waitFor([&] { return sending->store().error().isEmpty(); }));
}

TEST(PassBlockRoute, OnlyTheLostWordReadsAsLost) {
    const struct {
        const char* word;
        PassBlockingType type;
    } cases[] = {{"passBlocking-lost", PassBlockingType::lost},
                 {"passBlocking-other", PassBlockingType::other},
                 {"x", PassBlockingType::other},
                 {"", PassBlockingType::other},
                 {"passBlocking-LOST", PassBlockingType::other}};
    for (const auto& c : cases)
        EXPECT_EQ(passBlockingTypeFromRoute(QString::fromLatin1(c.word)), c.type) << c.word;
    EXPECT_EQ(passBlockingRouteType(PassBlockingType::lost), QStringLiteral("passBlocking-lost"));
    EXPECT_EQ(passBlockingRouteType(PassBlockingType::other), QStringLiteral("passBlocking-other"));
}

} // namespace
} // namespace zanth::claims

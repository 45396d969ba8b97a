#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_media/media_test_files.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_ideas/pages/idea_creation_page.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_ideas/ui/idea_effect_statistic.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>

namespace zanth::ideas {
namespace {

// The surface of the first widget of that object name whose texts read the label.
InkSurface* surfaceNamed(QWidget* root, const QString& objectName, const QString& label) {
    for (QWidget* w : root->findChildren<QWidget*>(objectName)) {
        QStringList texts;
        for (TextView* view : w->findChildren<TextView*>())
            texts << view->text();
        if (texts.contains(label) || w->accessibleName() == label)
            return qobject_cast<InkSurface*>(w) ? qobject_cast<InkSurface*>(w) : w->findChild<InkSurface*>();
    }
    return nullptr;
}

class IdeaCreationPageOverStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<IdeasRepository>(api(), userErrors());
        storage = std::make_unique<StorageRepository>(api(), *settings);
        lists = std::make_unique<YourIdeasState>(YourIdeasState::Collaborators{[this] { return repository.get(); }, [] {
            return IdeaViewer{QStringLiteral("ivan.petrov@go.lumo.test"), {}};
        }});
        window = std::make_unique<testsupport::MediaWindow>(QSize(800, 900));
    }
    void TearDown() override {
        delete page.data();
        window.reset();
        lists.reset();
        storage.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    void open() {
        IdeaCreationContext c;
        c.kit = &window->kit;
        c.modals = window->modals.get();
        c.store.repository = [this] { return repository.get(); };
        c.store.storage = [this] { return storage.get(); };
        c.store.ideasState = [this] { return lists.get(); };
        c.firstName = [] { return QStringLiteral("Иван"); };
        c.showMyIdeas = [this] { ++returned; };
        c.popToIdeas = [this] { ++popped; };
        c.attachHooks.kit = &window->kit;
        page = new IdeaCreationPage(std::move(c), std::nullopt, &window->window);
        page->resize(800, 900);
        page->show();
    }
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            window->run();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    QList<ZanthAlertDialog*> dialogs() { return window->window.findChildren<ZanthAlertDialog*>(); }

    std::unique_ptr<IdeasRepository> repository;
    std::unique_ptr<StorageRepository> storage;
    std::unique_ptr<YourIdeasState> lists;
    std::unique_ptr<testsupport::MediaWindow> window;
    QPointer<IdeaCreationPage> page;
    int returned = 0;
    int popped = 0;
};

TEST_F(IdeaCreationPageOverStand, TheDraftIsOfferedOnceAndItsCrossKeepsIt) {
    open();
    waitUntil([this] { return !dialogs().isEmpty(); });
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().first()->settings().title.toStdString(), "Обнаружен черновик");
    EXPECT_FALSE(page->store().isShowAlertDialog());
    EXPECT_EQ(page->wrapper()->shownTitle().toStdString(), "Черновик идеи");
    // Typing rebuilds nothing that asks again.
    page->store().titleState().setControllerText(QStringLiteral("Велопарковка у западного входа"));
    window->run();
    EXPECT_EQ(dialogs().size(), 1);
    QTest::keyClick(dialogs().first(), Qt::Key_Escape);
    waitUntil([this] { return dialogs().isEmpty(); });
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_TRUE(page->store().isDraftMode());
    for (const auto& r : stand.requests())
        EXPECT_NE(r.method.toStdString(), "DELETE") << r.path.toStdString();
}

TEST_F(IdeaCreationPageOverStand, TheTilesWalkTheStepsAndTheCardsFollowTheFigures) {
    open();
    waitUntil([this] { return !dialogs().isEmpty(); });
    InkSurface* cancel = nullptr;
    for (InkSurface* s : dialogs().first()->findChildren<InkSurface*>())
        if (s->parentWidget() && s->parentWidget()->objectName() == QStringLiteral("@idCancelBtn"))
            cancel = s;
    if (!cancel)
        if (QWidget* b = dialogs().first()->findChild<QWidget*>(QStringLiteral("@idCancelBtn")))
            cancel = b->findChild<InkSurface*>();
    ASSERT_TRUE(cancel);
    cancel->trigger();
    waitUntil([this] { return page->store().isCreationMode() && page->store().isTypePage(); });
    ASSERT_TRUE(page->store().isTypePage());
    EXPECT_EQ(page->section()->objectName().toStdString(), "IdeaCreationPage__typesSection");

    ASSERT_TRUE(surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Мой регион")));
    surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Мой регион"))->trigger();
    waitUntil([this] { return !page->store().categories().isEmpty() && page->findChild<QWidget*>(QStringLiteral("IdeaCreationPage__categoryItem")); });
    EXPECT_EQ(page->store().type(), IdeaType::regionIdea);
    InkSurface* office = surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Офис и рабочие места"));
    ASSERT_TRUE(office);
    office->trigger();
    window->run();
    // A parent lists its children and offers "Далее", which opens the form with the parent.
    ASSERT_TRUE(page->findChild<QWidget*>(QStringLiteral("IdeaCreationPage__next")));
    page->findChild<QWidget*>(QStringLiteral("IdeaCreationPage__next"))->findChild<InkSurface*>()->trigger();
    window->run();
    EXPECT_TRUE(page->store().isFormPage());
    EXPECT_EQ(page->store().category()->name.toStdString(), "Офис и рабочие места");

    auto& effect = page->store().effectState();
    effect.setEffectOption(effect.optionOf(IdeaEffectType::economy));
    effect.setTimeEconomyEffect(true);
    window->run();
    ASSERT_EQ(page->effectCards().size(), 3);
    effect.operationsPerDayState().setControllerText(QStringLiteral("10"));
    effect.timePerOperationState().setControllerText(QStringLiteral("3"));
    window->run();
    EXPECT_EQ(page->effectCards()[0]->value().toStdString(), "2 408 250 рублей");
    EXPECT_EQ(page->effectCards()[2]->value().toStdString(), "2 408 250 рублей");
    EXPECT_EQ(page->stepper()->accessibleName().toStdString(), "Шаг 3 из 4");
}

} // namespace
} // namespace zanth::ideas

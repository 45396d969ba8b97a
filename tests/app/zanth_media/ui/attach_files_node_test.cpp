// The attachment control over its store: the hint, the tiles and the add tile, the red lines of
// broken limits, the add button (greyed when kept), the photo menu and its failures, and the
// stored files' removal one at a time.

#include "app/zanth_media/media_test_files.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/components/files/attached_files_view.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_snack_bar.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_media/ui/attach_files_node.h"

#include <QApplication>
#include <QCoroTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace zanth;
using namespace testsupport;
using testing_support::runSync;

namespace {

class AttachControl : public ::testing::Test, public MediaWindow {
protected:
    AttachControl() : MediaWindow({480, 900}) {}

    AttachFilesState& store(double maxTotal = 20, int maxCount = 3) {
        AttachFilesState::Collaborators c;
        c.deleteStored = [this](QString id) -> QCoro::Task<LoadResult<bool>> {
            deleted.append(id);
            if (holdDeletion) {
                // Never answers while the test looks.
                auto waiting = QCoro::sleepFor(std::chrono::hours(1));
                co_await std::move(waiting);
            }
            co_return LoadResult<bool>::success(true);
        };
        c.picker = [this]() -> FilePicker* { return &picker; };
        state = std::make_unique<AttachFilesState>(QStringList{"jpg", "jpeg", "png"}, maxTotal, maxCount, c);
        return *state;
    }

    AttachFilesNode* node(AttachFilesNode::Options options = {}) {
        AttachFilesNode::Hooks hooks;
        hooks.kit = &kit;
        hooks.modals = modals.get();
        hooks.pickPhotos = [this](bool fromCamera) -> QCoro::Task<QStringList> {
            photoPicks.append(fromCamera);
            if (!pickFailure.isEmpty())
                throw std::runtime_error(pickFailure.toStdString());
            co_return QStringList(photos);
        };
        auto* made = AttachFilesNode::withMaxFilesCountAndSizeDescription(*state, hooks, options);
        made->setParent(&window);
        made->setGeometry(16, 16, 448, 860);
        made->show();
        settle();
        return made;
    }

    QStringList warningTexts(const AttachFilesNode& control) {
        QStringList texts;
        for (TextView* view : control.warningViews())
            texts << view->text();
        return texts;
    }

    QStringList menuEntries() {
        QList<ZanthListTile*> entries;
        for (auto* tile : window.findChildren<ZanthListTile*>())
            if (tile->objectName().startsWith(QStringLiteral("ActionsPopupEntry-")) && tile->isVisible())
                entries.append(tile);
        std::sort(entries.begin(), entries.end(),
                  [](auto* a, auto* b) { return a->objectName() < b->objectName(); });
        QStringList texts;
        for (ZanthListTile* tile : entries)
            for (TextView* text : tile->findChildren<TextView*>())
                texts << text->text();
        return texts;
    }

    MediaFiles files;
    ScriptedFilePicker picker;
    std::unique_ptr<AttachFilesState> state;
    QStringList deleted;
    bool holdDeletion = false;
    QList<bool> photoPicks;
    QStringList photos;
    QString pickFailure;
};

} // namespace

TEST_F(AttachControl, TheBuiltHintNamesTheExtensionsAndTheLimits) {
    store();
    AttachFilesNode* control = node();
    EXPECT_EQ(control->hint()->text(), "Подойдут изображения в jpg, jpeg, png. Размер одного файла - не более 5 Мб. "
                                       "Общее количество файлов - не более 3 шт.");
    AttachFilesNode::Options own;
    own.description = QStringLiteral("Своя подсказка");
    EXPECT_EQ(node(own)->hint()->text(), "Своя подсказка");
}

TEST_F(AttachControl, EachBrokenLimitHasItsRedLine) {
    const QString total = "Общий размер файлов не должен превышать 20.0Мб";
    const QString one = "Максимальный размер файла не должен превышать 5.0Мб";
    const QString count = "Максимальное число файлов не должно превышать 3";
    const struct {
        const char* name;
        QList<std::int64_t> sizes;
        QStringList expected;
    } cases[] = {
        {"within every limit", {kMebibyte, kMebibyte}, {}},
        {"three under 20 MB, one over 5", {6 * kMebibyte, kMebibyte, kMebibyte}, {one}},
        {"20.5 MB in three", {5 * kMebibyte, 5 * kMebibyte, 10 * kMebibyte + kMebibyte / 2}, {total, one}},
        {"four small", {10, 10, 10, 10}, {count}},
    };
    for (const auto& c : cases) {
        store();
        QStringList paths;
        for (int i = 0; i < c.sizes.size(); ++i)
            paths << files.sized(QStringLiteral("%1-%2.png").arg(c.name).arg(i), c.sizes[i]);
        state->addFiles(paths);
        AttachFilesNode* control = node();
        EXPECT_EQ(warningTexts(*control), c.expected) << c.name;
        for (TextView* view : control->warningViews())
            EXPECT_EQ(view->style().colour, qcolor(kAttachControlStyle.warning)) << c.name;
        delete control;
    }
}

TEST_F(AttachControl, WithoutTheInlineButtonTheGridCarriesTheAddTileUntilTheLimit) {
    store();
    AttachFilesNode* control = node();
    ASSERT_TRUE(control->grid());
    EXPECT_TRUE(control->grid()->tiles().isEmpty());
    ASSERT_TRUE(control->grid()->addTile());
    EXPECT_FALSE(control->addButton());

    // The tile opens the file dialog; its three files fill the form.
    picker.answers = {{files.sized("a.png", 1), files.sized("b.png", 1), files.sized("c.png", 1)}};
    tap(control->grid()->addTile());
    settle();
    ASSERT_EQ(picker.requests.size(), 1);
    EXPECT_EQ(control->grid()->tiles().size(), 3);
    EXPECT_FALSE(control->grid()->addTile());

    // A tile's remove button takes its file away, and the add tile is back.
    tap(control->grid()->tiles().at(1)->removeButton());
    settle();
    ASSERT_EQ(state->files().size(), 2);
    EXPECT_EQ(state->files().at(1).name(), "c.png");
    EXPECT_TRUE(control->grid()->addTile());
}

TEST_F(AttachControl, TheInlineButtonGoesAtTheLimitOrStaysGreyedAndInactive) {
    store();
    AttachFilesNode::Options options;
    options.inlineAddButton = true;
    AttachFilesNode* plain = node(options);
    EXPECT_FALSE(plain->grid()->addTile());
    EXPECT_TRUE(plain->grid()->tiles().isEmpty());
    ASSERT_TRUE(plain->addButton());
    EXPECT_TRUE(plain->addButton()->showsEnabled());
    EXPECT_EQ(plain->addButton()->fill(), qcolor(kAttachControlStyle.buttonFill.light));

    options.showDisabledButton = true;
    AttachFilesNode* kept = node(options);
    state->addFiles({files.sized("a.png", 1), files.sized("b.png", 1), files.sized("c.png", 1)});
    settle();
    EXPECT_FALSE(plain->addButton()) << "at the limit the button goes";
    ASSERT_TRUE(kept->addButton());
    EXPECT_FALSE(kept->addButton()->showsEnabled());
    EXPECT_EQ(kept->addButton()->captionColour(), qcolor(kAttachControlStyle.disabledCaption));
    // 8 and the further 16 between the grid and the (greyed) button: no line is broken.
    EXPECT_EQ(kept->addButton()->geometry().top() - kept->grid()->geometry().bottom() - 1, 24);
    tap(kept->addButton());
    settle();
    EXPECT_TRUE(picker.requests.isEmpty());
    EXPECT_TRUE(menuEntries().isEmpty());
}

TEST_F(AttachControl, ThePhotoMenuOffersTheCameraAndThePhotosWhenPhotosAreAllowed) {
    store();
    AttachFilesNode::Options options;
    options.inlineAddButton = true;
    options.showButtonCamera = true;
    AttachFilesNode* control = node(options);
    QList<ActionData> entries = control->photoMenuActions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].icon, QString::fromUcs4(U"\U0000E94D"));
    EXPECT_EQ(entries[1].icon, QString::fromUcs4(U"\U0000E957"));

    tap(control->addButton());
    run();
    EXPECT_EQ(menuEntries(), (QStringList{"Открыть камеру", "Выбрать фото", "Отмена"}));
    photos = {files.picture("p1.png"), files.picture("p2.png")};
    tapText(&window, QStringLiteral("Выбрать фото"));
    run();
    EXPECT_EQ(photoPicks, (QList<bool>{false}));
    EXPECT_EQ(state->files().size(), 2);
    EXPECT_TRUE(picker.requests.isEmpty()) << "the menu, never the file dialog";

    tap(control->addButton());
    run();
    photos = {files.picture("camera.jpg")};
    tapText(&window, QStringLiteral("Открыть камеру"));
    run();
    EXPECT_EQ(photoPicks, (QList<bool>{false, true}));
    EXPECT_EQ(state->files().size(), 3);

    // Only files: the menu keeps its "Отмена" alone.
    store();
    options.uploadTypes = {UploadTypes::file};
    AttachFilesNode* filesOnly = node(options);
    EXPECT_TRUE(filesOnly->photoMenuActions().isEmpty());
    tap(filesOnly->addButton());
    run();
    EXPECT_EQ(menuEntries(), (QStringList{"Отмена"}));
}

TEST_F(AttachControl, AFailingPickIsSaidInASnackBarAndKeepsTheFilesAddedBefore) {
    store();
    state->addFiles({files.sized("kept.png", 1)});
    AttachFilesNode::Options options;
    options.inlineAddButton = true;
    options.showButtonCamera = true;
    AttachFilesNode* control = node(options);
    pickFailure = QStringLiteral("Камера недоступна");
    tap(control->addButton());
    run();
    tapText(&window, QStringLiteral("Открыть камеру"));
    run();
    ASSERT_TRUE(modals->currentSnackBar());
    EXPECT_FALSE(textsShowing(&window, QStringLiteral("Камера недоступна")).isEmpty());
    ASSERT_EQ(state->files().size(), 1);
    EXPECT_EQ(state->files().first().name(), "kept.png");
}

TEST_F(AttachControl, AStoredFilesRemoveWhileADeletionRunsDoesNothing) {
    store(20, 5);
    state->storageFilesState().setStorageFiles({storedPicture(11), storedPicture(12)});
    AttachFilesNode* control = node();
    ASSERT_EQ(control->grid()->tiles().size(), 2);
    holdDeletion = true;
    tap(control->grid()->tiles().at(0)->removeButton());
    settle();
    ASSERT_TRUE(state->storageFilesState().isLoading());
    tap(control->grid()->tiles().at(1)->removeButton());
    settle();
    EXPECT_EQ(deleted, (QStringList{"11"}));
    EXPECT_EQ(state->storageFiles().size(), 2);
}

TEST_F(AttachControl, TilesRemoveButtonsAndTheAddTileAreNamedTabStops) {
    store(20, 5);
    state->storageFilesState().setStorageFiles({storedPicture(3)});
    state->addFiles({files.sized("new.png", 1)});
    AttachFilesNode* control = node();
    QList<QWidget*> stops;
    for (ZanthFileWrapper* tile : control->grid()->tiles())
        stops << tile->removeButton();
    stops << control->grid()->addTile();
    for (QWidget* stop : stops) {
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << stop->objectName().toStdString();
        EXPECT_FALSE(stop->accessibleName().isEmpty()) << stop->objectName().toStdString();
    }
    EXPECT_EQ(control->grid()->tiles().at(1)->removeButton()->accessibleName(), "Удалить new.png");
    // The keyboard's Space on the add tile opens the dialog.
    control->grid()->addTile()->setFocus();
    QTest::keyClick(control->grid()->addTile(), Qt::Key_Space);
    settle();
    EXPECT_EQ(picker.requests.size(), 1);
}

TEST_F(AttachControl, TheSecondLayoutPutsTheButtonBetweenTheGridAndTheHint) {
    store();
    AttachFilesNode::Options options;
    options.inlineAddButton = true;
    options.uiType = AttachFilesNodeUiType::secondType;
    AttachFilesNode* control = node(options);
    ASSERT_TRUE(control->addButton());
    EXPECT_LT(control->grid()->geometry().top(), control->addButton()->geometry().top());
    EXPECT_LT(control->addButton()->geometry().bottom(), control->hint()->geometry().top());
    EXPECT_EQ(control->hint()->geometry().top() - control->addButton()->geometry().bottom() - 1, 16);
}

// The attachment control on a small form page of its own, in each of its configurations: empty
// (the add tile), empty with the inline button, full (the button kept greyed), broken limits
// with a failed file, the second layout; the photo menu over it; and the cropper.

#include "shots.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_media/ui/attach_files_node.h"
#include "zanth_media/ui/image_crop_dialog.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

using namespace zanth;

namespace screens {

namespace {

// 64-bit, so that the products below stay in 64-bit arithmetic: 12 * kMebibyte is 12582912 bytes.
constexpr std::int64_t kMebibyte = 1048576;

// A form page: its ground, a title and the control under it.
class FormPage : public QWidget {
public:
    // Keeps a reference only, so the kit must outlive the page.
    explicit FormPage(KitContext& kit) : m_kit(kit) {}

protected:
    // The colour is read from the theme at each paint and not stored, so a repaint follows the
    // kit's current theme.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), qcolor(m_kit.theme().colors().background));
    }

private:
    KitContext& m_kit;
};

// One form page with its overlay and modals, used for every configuration: draw() replaces only
// the control and its store. Whatever a shot opens over the page must therefore be closed before
// draw() returns.
struct AttachmentScreens {
    explicit AttachmentScreens(ScreensEnv& env) : kit(env.brightness()) {
        // Lets the page be shown, laid out and grabbed without a window appearing on screen. It
        // has to be set before show().
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(kNarrow);
        auto* column = new QVBoxLayout(&view);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);
        auto* title = new TextView(QStringLiteral("Комментарий к заявке"), kit.theme().text(TextRole::headlineSmall));
        column->addWidget(title);
        // A layout of its own holds the control's place between the title and the stretch, so each
        // new control lands there and not below the stretch.
        slot = new QVBoxLayout;
        column->addLayout(slot);
        column->addStretch();
        view.show();
        // Order matters to the shots: the cropper and the menu use the first picture, the second
        // layout the first two.
        photos = {picture("фасад.jpg", QColor(62, 123, 191)), picture("двор.jpg", QColor(66, 171, 68)),
                  picture("вход.png", QColor(232, 163, 61))};
    }

    // Writes a 320×240 picture with a lighter disc in the middle: the ellipse starts at (90, 50)
    // and is 140 wide and high, so its centre is (160, 120). The file format follows from the
    // extension in the name.
    QString picture(const QString& name, QColor colour) {
        const QString path = folder.filePath(name);
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.setBrush(colour.lighter(150));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(90, 50, 140, 140));
        // Painting must be finished before the image is saved.
        painter.end();
        image.save(path);
        return path;
    }
    // A file too large to be read for a preview: the tile shows its name.
    QString large(const QString& name, std::int64_t bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        // Resizing the new file gives it its length without writing any picture data, so even a
        // large one costs little.
        if (file.open(QIODevice::WriteOnly))
            file.resize(bytes);
        return path;
    }

    // The control in the configuration, its store holding the files.
    QImage draw(QSize size, AttachFilesNode::Options options, const QStringList& files, bool failFirst = false,
                double maxTotal = 20, const std::function<void(AttachFilesNode&)>& over = {}) {
        view.resize(size);
        // The old control goes first, because it was built on the store that the assignment to
        // state below frees. Deleting the widget also takes it out of the layout.
        delete node;
        node = nullptr;
        AttachFilesState::Collaborators collaborators;
        // Deleting a stored file succeeds at once, so the control needs no server.
        collaborators.deleteStored = [](QString) -> QCoro::Task<LoadResult<bool>> {
            co_return LoadResult<bool>::success(true);
        };
        state = std::make_unique<AttachFilesState>(QStringList{"jpg", "jpeg", "png"}, maxTotal, 3, collaborators);
        state->addFiles(files);
        // An empty list has no first file to mark, so the flag then has no effect.
        if (failFirst && !state->files().isEmpty())
            state->setFilesIsError({state->files().first()});
        AttachFilesNode::Hooks hooks;
        hooks.kit = &kit;
        hooks.modals = &modals;
        node = AttachFilesNode::withMaxFilesCountAndSizeDescription(*state, hooks, std::move(options));
        // Adding the control to the layout makes it a child of view; node is a plain pointer, kept
        // so that the next call can delete it.
        slot->addWidget(node);
        // Gives the control time to create its image views. Without the pause the search below
        // could find none and take that for finished.
        settle(300);
        AttachFilesNode* shown = node;
        // Ready when no preview is still loading. A failed preview counts as finished, and a
        // control without previews passes at once, as in the empty configurations.
        settleUntil(
            [shown] {
                for (auto* picture : shown->findChildren<UIImageView*>())
                    if (picture->state() == UIImageView::State::loading)
                        return false;
                return true;
            },
            5000);
        settle(200);
        // The menu or the cropper opens only after the previews are in, and gets a longer pause to
        // finish appearing.
        if (over) {
            over(*node);
            settle(700);
        }
        // The image is taken before the clean-up below, which removes the snack bar, the cropper
        // and the menu so that they do not show up in the next shot. When none of them was opened,
        // both loops do nothing.
        QImage image = view.grab().toImage();
        modals.removeCurrentSnackBar();
        for (QWidget* top : overlay.findChildren<QWidget*>(QStringLiteral("ImageCropDialog")))
            modalPop(kit, top);
        for (QWidget* entry : overlay.findChildren<QWidget*>(QStringLiteral("ActionsPopupEntry-0")))
            modalPop(kit, entry);
        settle(500);
        return image;
    }

    // Members are built in this order and destroyed in reverse. The kit precedes view, overlay and
    // modals because each is constructed with it; overlay also needs view, and modals needs
    // overlay. The folder takes its pictures with it when it is destroyed.
    QTemporaryDir folder;
    KitContext kit;
    FormPage view{kit};
    ZanthOverlayHost overlay{kit, &view};
    ZanthModals modals{kit, overlay};
    QVBoxLayout* slot = nullptr;
    AttachFilesNode* node = nullptr;
    std::unique_ptr<AttachFilesState> state;
    QStringList photos;
};

// The claim comment's configuration.
AttachFilesNode::Options claimComment() {
    AttachFilesNode::Options options;
    options.inlineAddButton = true;
    options.inlineAddButtonTitle = QStringLiteral("Добавить фото");
    options.inlineAddButtonIcon = 0xE8B6;
    // Keeps the button in place, greyed, once no more files can be added; the shot with three
    // photos shows this.
    options.showDisabledButton = true;
    options.showButtonCamera = true;
    options.uploadTypes = {UploadTypes::photo};
    options.descriptionBottomPadding = 16;
    // Plain text, not derived from the store: the count and formats named here must be kept in
    // step with the 3 and the extensions that draw() passes to AttachFilesState.
    options.description = QStringLiteral("К заявке можно прикрепить до 3 фотографий в формате: jpg, jpeg, png. "
                                         "Размер одной фотографии не должен превышать 5 Мб.");
    return options;
}

} // namespace

void addAttachmentsShots(QList<Shot>& shots, ScreensEnv& env) {
    // Default options with no files give the add tile; the next shot differs from it only in the
    // claim comment's options.
    shots.append({QStringLiteral("attach_empty"), QStringLiteral("Вложения: пусто, плитка добавления"), kNarrow,
                  [&env](QSize size) { return env.use<AttachmentScreens>().draw(size, {}, {}); }});
    shots.append({QStringLiteral("attach_empty_button"), QStringLiteral("Вложения: пусто, кнопка «Добавить фото»"),
                  kNarrow, [&env](QSize size) { return env.use<AttachmentScreens>().draw(size, claimComment(), {}); }});
    shots.append({QStringLiteral("attach_full"), QStringLiteral("Вложения: три фото, кнопка неактивна"), kNarrow,
                  [&env](QSize size) {
                      // The screens are fetched first because the photos belong to them.
                      AttachmentScreens& s = env.use<AttachmentScreens>();
                      return s.draw(size, claimComment(), s.photos);
                  }});
    shots.append({QStringLiteral("attach_limits"), QStringLiteral("Вложения: нарушены все лимиты, одно не загрузилось"),
                  kNarrow, [&env](QSize size) {
                      AttachmentScreens& s = env.use<AttachmentScreens>();
                      // Four files go to a store given 3, and the two large ones come to 12 + 9 =
                      // 21 MiB, above the default maxTotal of 20.
                      const QStringList files{s.photos.at(0), s.large("скан договора.png", 12 * kMebibyte),
                                              s.large("схема.png", 9 * kMebibyte), s.photos.at(1)};
                      // The last argument marks the first file, the façade photo, as failed.
                      return s.draw(size, {}, files, true);
                  }});
    shots.append({QStringLiteral("attach_second_layout"), QStringLiteral("Вложения: вторая раскладка (отзыв)"),
                  kNarrow, [&env](QSize size) {
                      AttachmentScreens& s = env.use<AttachmentScreens>();
                      AttachFilesNode::Options feedback;
                      feedback.inlineAddButton = true;
                      feedback.inlineAddButtonTitle = QStringLiteral("Загрузить файлы");
                      feedback.inlineAddButtonIcon = 0xE95E;
                      feedback.showButtonCamera = true;
                      feedback.uiType = AttachFilesNodeUiType::secondType;
                      feedback.uploadTypes = {UploadTypes::photo};
                      return s.draw(size, feedback, s.photos.mid(0, 2));
                  }});
    shots.append({QStringLiteral("attach_menu"), QStringLiteral("Вложения: меню камеры и фото"), kNarrow,
                  [&env](QSize size) {
                      AttachmentScreens& s = env.use<AttachmentScreens>();
                      // The false and the 20 repeat the defaults; they are spelled out only to
                      // reach the last parameter.
                      return s.draw(size, claimComment(), s.photos.mid(0, 1), false, 20, [&s](AttachFilesNode& node) {
                          // Spawned and not waited for, since draw() has to go on to the grab
                          // while the menu is open and closes the menu itself afterwards.
                          spawn(&node, s.modals.showActionsPopup(node.photoMenuActions()), "screens: the menu");
                      });
                  }});
    shots.append({QStringLiteral("image_cropper"), QStringLiteral("Кадрирование фото"), kNarrow,
                  [&env](QSize size) {
                      AttachmentScreens& s = env.use<AttachmentScreens>();
                      return s.draw(size, {}, {}, false, 20, [&s](AttachFilesNode&) {
                          // The picture is read back from its file, and the cropped result is
                          // dropped because only the dialog's look matters here.
                          auto* dialog = new ImageCropDialog(s.kit, QImage(s.photos.at(0)), [](QImage) {});
                          spawn(&s.view,
                                [&s, dialog]() -> QCoro::Task<void> {
                                    auto shown = s.modals.showDialog(dialog);
                                    co_await std::move(shown);
                                },
                                "screens: the cropper");
                      });
                  }});
}

// Ties the area's name to the function that fills its list.
const ShotsArea kAttachmentsShotsArea(QStringLiteral("attachments"), addAttachmentsShots);

} // namespace screens

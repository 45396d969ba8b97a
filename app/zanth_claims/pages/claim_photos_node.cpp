/*
 * Builds the photo attachment control for the claim pages: the page context supplies the hooks,
 * the attachment state supplies the limits, and both go into one AttachFilesNode factory call.
 */
#include "claim_photos_node.h"

#include "zanth_media/stores/attach_files_state.h"
#include "zanth_media/ui/attach_files_node.h"

namespace zanth::claims {

namespace {

constexpr char32_t kAddPhotoGlyph = 0xE8B6;

// The count and the extensions are read from the state once, while the node is built; the size of
// 5 is written here.
QString photosDescription(const AttachFilesState& state) {
    return QStringLiteral("К заявке можно прикрепить до ") + QString::number(state.maxFilesCount()) +
           QStringLiteral(" фотографий в формате: ") + state.allowedExtensions().join(QStringLiteral(", ")) +
           QStringLiteral(". Размер одной фотографии не должен превышать ") + QString::number(5) + QStringLiteral(" Мб.");
}

} // namespace

AttachFilesNode* claimPhotosNode(const ClaimsPagesContext& context, AttachFilesState& state) {
    AttachFilesNode::Hooks hooks;
    hooks.kit = context.kit;
    hooks.modals = context.modals;
    hooks.pickPhotos = context.pickPhotos;
    hooks.openFiles = context.openFiles;
    // Calling an empty std::function throws, so a context without storageBase gives a null string;
    // the base is read now, as a value.
    hooks.storageBase = context.storageBase ? context.storageBase() : QString();
    AttachFilesNode::Options options;
    options.inlineAddButton = true;
    options.inlineAddButtonTitle = QStringLiteral("Добавить фото");
    options.inlineAddButtonIcon = kAddPhotoGlyph;
    options.showDisabledButton = true;
    options.showButtonCamera = true;
    options.uploadTypes = {UploadTypes::photo};
    options.descriptionBottomPadding = 16;
    options.description = photosDescription(state);
    return AttachFilesNode::withMaxFilesCountAndSizeDescription(state, hooks, options);
}

} // namespace zanth::claims

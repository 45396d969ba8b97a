/*
 * Edits a clone of an existing ad and sends all changes in one save. Stored photos are never
 * dropped from the ad's own list: deletions are collected apart, and the photos left are derived
 * from the two lists by a binding. Validity is derived in turn from those, the picked photos, the
 * cover and the texts. initialize() has to fill the state first, because a save without an ad id
 * ends in false.
 */
#include "billboard_editing_state.h"

#include "zanth_billboards/services/billboards_repository.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::billboards {

BillboardEditingState::BillboardEditingState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)), m_billboard(std::make_shared<Billboard>()),
      m_cityController(new TextEditingController(QString(), this)) {
    // A missing list stays distinct from an empty one: nullopt means the ad has no list, while an
    // empty list can mean that every photo was removed. Stored A, B, C with B removed gives A, C.
    m_billboardFiles.setBinding([this]() -> std::optional<QList<StorageFile>> {
        const std::optional<QList<StorageFile>> stored = m_storedFiles.value();
        if (!stored)
            return std::nullopt;
        const QList<StorageFile> removed = m_removedStorageFiles.value();
        QList<StorageFile> left;
        for (const StorageFile& file : *stored)
            if (!removed.contains(file))
                left << file;
        return left;
    });
    // Two stored photos left and three picked make five, so a cover is required; with none at all
    // the ad is valid without one. The limit counts both kinds together.
    m_isValid.setBinding([this] {
        const qsizetype photos = m_billboardFiles.value().value_or(QList<StorageFile>()).size() + m_attachedFiles.value().size();
        return m_texts.bindableIsValidTitle().value() && m_texts.bindableIsValidDescription().value() && (photos == 0 || m_coverPhoto.value().photo.has_value()) &&
               photos <= adform::kMaxPhotos;
    });
}

BillboardEditingState::~BillboardEditingState() = default;

QCoro::Task<void> BillboardEditingState::initialize(BillboardPtr ad) {
    if (!ad)
        co_return;
    // Replacing m_billboard notifies no binding, so the stored files are copied into a property
    // that the bindings can follow.
    m_billboard = ad->clone();
    m_storedFiles = m_billboard->billboardFiles();
    m_coverPhoto = BillboardCoverChoice{};
    // A cover id that matches none of the files leaves the cover unchosen. With files 5 and 7 and
    // cover id 7, the second file becomes the cover.
    if (const std::optional<std::int64_t> coverId = m_billboard->coverId())
        for (const StorageFile& file : m_billboard->billboardFiles().value_or(QList<StorageFile>()))
            if (file.id == coverId) {
                m_coverPhoto = BillboardCoverChoice{BillboardCover(file)};
                break;
            }
    QPointer<BillboardEditingState> self(this);
    auto initializing = m_texts.initialize(m_billboard->title(), m_billboard->description());
    co_await std::move(initializing);
    if (!self)
        co_return;
    m_cityController->setText(m_billboard->city() ? m_billboard->city()->cityName.value_or(QString()) : QString());
}

QCoro::Task<void> BillboardEditingState::dispose() {
    auto disposing = m_texts.dispose();
    co_await std::move(disposing);
}

QCoro::Task<void> BillboardEditingState::addPhotos(QList<PickedFile> photos) {
    const QList<PickedFile> held = m_attachedFiles.value();
    // Removed photos free their places: four stored with one removed and two picked count as five
    // held.
    const qsizetype stored = m_billboardFiles.value().value_or(QList<StorageFile>()).size();
    m_attachedFiles = adform::admitPhotos(stored + held.size(), photos) + held;
    co_return;
}

void BillboardEditingState::setTitleAndDescription() {
    m_billboard->setTitle(m_texts.titleText());
    m_billboard->setDescription(m_texts.descriptionText());
}

BillboardCover BillboardEditingState::setCoverPhoto(const BillboardCover& photo) {
    m_coverPhoto = BillboardCoverChoice{photo};
    return photo;
}

void BillboardEditingState::deletePhoto(const BillboardCover& photo) {
    if (const auto* picked = std::get_if<PickedFile>(&photo)) {
        QList<PickedFile> files = m_attachedFiles.value();
        files.removeOne(*picked);
        m_attachedFiles = files;
    } else {
        // The file is only noted here and stays in m_storedFiles; the derived list hides it at
        // once. The check for an equal entry keeps a repeated call from sending the same file for
        // deletion twice.
        QList<StorageFile> removed = m_removedStorageFiles.value();
        const StorageFile& stored = std::get<StorageFile>(photo);
        if (!removed.contains(stored))
            removed << stored;
        m_removedStorageFiles = removed;
    }
    // Without this a deleted photo would remain the cover and be sent as such. An unset cover
    // equals no photo.
    if (m_coverPhoto.value().photo == photo)
        m_coverPhoto = BillboardCoverChoice{};
}

void BillboardEditingState::setBillboardCity(const City& city) {
    m_billboard->setCity(city);
    m_cityController->setText(city.cityName.value_or(QString()));
}

QCoro::Task<std::optional<bool>> BillboardEditingState::updateBillboard() {
    // A second press during a save gets none, which callers can tell from the false of a failed
    // save.
    if (isLoading())
        co_return std::nullopt;
    setLoading(true);
    BillboardsRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    if (!m_billboard->id() || !repository) {
        setLoading(false);
        co_return false;
    }
    // Runs on each attempt, so a retry sends the texts as they stand in the fields at that moment.
    setTitleAndDescription();
    QPointer<BillboardEditingState> self(this);
    auto updating = repository->updateBillboard(m_attachedFiles.value(), m_billboard, m_coverPhoto.value().photo,
                                                m_removedStorageFiles.value());
    const LoadResult<BillboardPtr> result = co_await std::move(updating);
    if (!self)
        co_return false;
    if (result.isSuccess()) {
        setLoading(false);
        for (const BaseResponseError& error : result.errors)
            adform::postFileFailure(QStringLiteral("Упс, что-то пошло не так"), error.message);
        Q_EMIT saved();
        co_return true;
    }
    if (result.noConnection) {
        // The callback holds a guarded pointer because the user may ask for the retry after this
        // state is gone.
        finish(result, [self] {
            if (self)
                spawn(self, [self]() -> QCoro::Task<void> {
                    auto again = self->updateBillboard();
                    co_await std::move(again);
                }, "BillboardEditingState::updateBillboard retry");
        });
    } else {
        adform::postFileFailure(QStringLiteral("Не удалось обновить объявление"), result.errorMessage());
    }
    // The flag has to be cleared for a retry to work: updateBillboard() returns at once while
    // loading is set.
    setLoading(false);
    co_return false;
}

} // namespace zanth::billboards

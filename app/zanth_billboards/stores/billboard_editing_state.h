#pragma once

#include "zanth_billboards/models/billboard.h"
#include "zanth_billboards/stores/redaction.h"
#include "zanth_common/models/files/picked_file.h"
#include "zanth_common/models/files/storage_file.h"
#include "zanth_common/stores/base/network_state.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class ZanthTextFieldStateLocal;
}

namespace zanth::billboards {

class BillboardsRepository;

// The chosen cover, held whole: a bare variant cannot sit in a bindable, whose meta type asks
// for an ordering that neither kind of file has.
struct BillboardCoverChoice {
    std::optional<BillboardCover> photo;
    bool operator==(const BillboardCoverChoice&) const = default;
};

// The author's changes to an ad: its texts, category, type and city, the photos added and the
// stored ones removed, and the cover. It works on its own copy of the ad, so the ad shown
// elsewhere changes only by the reload after a save, never by an edit left unsaved.
class BillboardEditingState : public NetworkState, public Redaction {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<BillboardsRepository*()> repository;
    };

    explicit BillboardEditingState(Collaborators collaborators, QObject* parent = nullptr);
    ~BillboardEditingState() override;

    // Nothing without an ad.
    QCoro::Task<void> initialize(BillboardPtr ad);
    QCoro::Task<void> dispose();

    // The copy under edit.
    Billboard& billboard() { return *m_billboard; }
    const Billboard& billboard() const { return *m_billboard; }
    // Null before initialize().
    ZanthTextFieldStateLocal* titleField() const { return m_texts.title(); }
    ZanthTextFieldStateLocal* descriptionField() const { return m_texts.description(); }
    TextEditingController& cityController() const override { return *m_cityController; }

    // Newest first.
    QList<PickedFile> attachedFiles() const { return m_attachedFiles.value(); }
    QBindable<QList<PickedFile>> bindableAttachedFiles() { return &m_attachedFiles; }
    QList<StorageFile> removedStorageFiles() const { return m_removedStorageFiles.value(); }
    QBindable<QList<StorageFile>> bindableRemovedStorageFiles() { return &m_removedStorageFiles; }
    std::optional<BillboardCover> coverPhoto() const { return m_coverPhoto.value().photo; }
    QBindable<BillboardCoverChoice> bindableCoverPhoto() { return &m_coverPhoto; }
    // The ad's stored photos but the removed ones, in the ad's order; none without a list.
    std::optional<QList<StorageFile>> billboardFiles() const { return m_billboardFiles.value(); }
    QBindable<std::optional<QList<StorageFile>>> bindableBillboardFiles() { return &m_billboardFiles; }

    bool isValidTitle() const { return m_texts.isValidTitle(); }
    bool isValidDescription() const { return m_texts.isValidDescription(); }
    // Both texts, a cover whenever a photo is left, and no more than ten photos.
    bool isValid() const { return m_isValid.value(); }
    QBindable<bool> bindableIsValid() { return &m_isValid; }

    QCoro::Task<void> addPhotos(QList<PickedFile> photos);
    void setTitleAndDescription();
    // True once saved, false when not (the failure is on the event bus), none while a save runs.
    // A saved ad is also told by saved(), whether the page's press or the no-connection page's
    // retry sent it.
    QCoro::Task<std::optional<bool>> updateBillboard();

    BillboardCover setCoverPhoto(const BillboardCover& photo);
    // A picked photo leaves the list; a stored one is deleted from the storage on the save.
    void deletePhoto(const BillboardCover& photo);
    void setBillboardCategory(const BillboardCategory& category) { m_billboard->setCategory(category); }
    void setBillboardOfferType(OfferType type) { m_billboard->setOfferType(type); }
    void setBillboardCity(const City& city) override;

Q_SIGNALS:
    void saved();

private:
    Collaborators m_c;
    std::shared_ptr<Billboard> m_billboard;
    BillboardTextFields m_texts;
    TextEditingController* m_cityController = nullptr;
    QProperty<std::optional<QList<StorageFile>>> m_storedFiles;
    QProperty<QList<PickedFile>> m_attachedFiles;
    QProperty<QList<StorageFile>> m_removedStorageFiles;
    QProperty<BillboardCoverChoice> m_coverPhoto;
    QProperty<std::optional<QList<StorageFile>>> m_billboardFiles;
    QProperty<bool> m_isValid;
};

} // namespace zanth::billboards

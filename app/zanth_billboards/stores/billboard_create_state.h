#pragma once

#include "zanth_billboards/models/billboard.h"
#include "zanth_billboards/stores/redaction.h"
#include "zanth_common/models/files/picked_file.h"
#include "zanth_common/stores/base/network_state.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class TextEditingController;
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::billboards {

class BillboardsMyState;
class BillboardsRepository;

enum class BillboardCreateSteps { categoriesStep, titleAndDescriptionStep, billboardTypeStep, attachPhotosStep,
                                  coverPhotoStep, previewStep };

// What the six-step creation of an ad composes: the ad, its picked photos and cover, the step
// shown and whether it may be left forward. Photos are let in by count, size and format; the
// sending keeps every entry when it fails.
class BillboardCreateState : public NetworkState, public Redaction {
    Q_OBJECT
public:
    static constexpr int kMaxPhotos = adform::kMaxPhotos;
    static constexpr qint64 kMaxPhotoBytes = adform::kMaxPhotoBytes;
    static constexpr int kTitleMin = adform::kTitleMin;
    static constexpr int kTitleMax = adform::kTitleMax;
    static constexpr int kDescriptionMin = adform::kDescriptionMin;
    static constexpr int kDescriptionMax = adform::kDescriptionMax;

    struct Collaborators {
        std::function<BillboardsRepository*()> repository;
        // Refreshed, without waiting, once an ad is made.
        std::function<BillboardsMyState*()> own;
    };

    explicit BillboardCreateState(Collaborators collaborators, QObject* parent = nullptr);
    ~BillboardCreateState() override;

    QCoro::Task<void> initialize();
    QCoro::Task<void> dispose();

    Billboard& billboard() { return *m_billboard; }
    const Billboard& billboard() const { return *m_billboard; }
    QList<PickedFile> attachFiles() const { return m_attachFiles.value(); }
    QBindable<QList<PickedFile>> bindableAttachFiles() { return &m_attachFiles; }
    std::optional<PickedFile> coverPhoto() const { return m_coverPhoto.value(); }
    QBindable<std::optional<PickedFile>> bindableCoverPhoto() { return &m_coverPhoto; }
    BillboardCreateSteps currentStep() const { return m_currentStep.value(); }
    QBindable<BillboardCreateSteps> bindableCurrentStep() { return &m_currentStep; }
    int currentIndex() const { return m_currentIndex.value(); }
    QBindable<int> bindableCurrentIndex() { return &m_currentIndex; }
    // Null before initialize().
    ZanthTextFieldStateLocal* titleField() const { return m_texts.title(); }
    ZanthTextFieldStateLocal* descriptionField() const { return m_texts.description(); }
    TextEditingController& cityController() const override { return *m_cityController; }

    bool isValidTitle() const { return m_texts.isValidTitle(); }
    bool isValidDescription() const { return m_texts.isValidDescription(); }
    // The current step is complete.
    bool isValid() const { return m_isValid.value(); }
    QBindable<bool> bindableIsValid() { return &m_isValid; }
    // The cover first, then the other photos in their order.
    QList<PickedFile> coverFirstAttachFiles() const;

    void setStep(BillboardCreateSteps step) { m_currentStep = step; }
    void setTitleAndDescription();
    void setBillboardCategory(const BillboardCategory& category) { m_billboard->setCategory(category); }
    void setBillboardCity(const City& city) override;
    void setOfferType(OfferType type) { m_billboard->setOfferType(type); }
    void setCoverPhoto(const std::optional<PickedFile>& file) { m_coverPhoto = file; }
    void deletePhoto(const PickedFile& file);
    void setCurrentIndex(int index) { m_currentIndex = index; }
    // Each accepted photo goes to the front: the newest first, of one pick the last first.
    QCoro::Task<void> addPhotos(QList<PickedFile> files);
    // The new ad's id, or none when it was not made (the failure is on the event bus). A made ad
    // is also told by created(), whether the page's press or the no-connection page's retry sent it.
    QCoro::Task<std::optional<std::int64_t>> createBillboard();

    static bool validLength(const QString& text, int min, int max) { return adform::validLength(text, min, max); }

Q_SIGNALS:
    void created(std::int64_t id);

private:
    Collaborators m_c;
    std::shared_ptr<Billboard> m_billboard;
    BillboardTextFields m_texts;
    TextEditingController* m_cityController = nullptr;
    QProperty<QList<PickedFile>> m_attachFiles;
    QProperty<std::optional<PickedFile>> m_coverPhoto;
    QProperty<BillboardCreateSteps> m_currentStep{BillboardCreateSteps::categoriesStep};
    QProperty<int> m_currentIndex{0};
    QProperty<bool> m_isValid;
};

} // namespace zanth::billboards

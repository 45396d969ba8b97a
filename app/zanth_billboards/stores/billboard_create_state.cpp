/*
 * Composes a new ad step by step and sends it. The ad's fields, the two texts, the picked photos
 * and the cover are gathered separately, and one binding derives from them whether the step shown
 * is complete. Texts reach the ad only through setTitleAndDescription(), so that has to run before
 * createBillboard(), which reads them from the ad. Sending ends in an id and the created() signal,
 * or in a failure shown to the user, with the composed data left as it was.
 */
#include "billboard_create_state.h"

#include "zanth_billboards/services/billboards_repository.h"
#include "zanth_billboards/stores/billboards_my_state.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/utils/async/spawn.h"

#include <QLoggingCategory>
#include <QPointer>

namespace zanth::billboards {

namespace {
Q_LOGGING_CATEGORY(lcCreate, "lumo.billboards.create")
using adform::postFileFailure;
} // namespace

BillboardCreateState::BillboardCreateState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)), m_billboard(std::make_shared<Billboard>()),
      m_cityController(new TextEditingController(QString(), this)) {
    Billboard* ad = m_billboard.get();
    // Values are read through bindables so that a change in one re-runs the check. Only the branch
    // taken is tracked, and a new step re-runs it with that step's inputs. The raw pointer holds
    // because m_billboard is never replaced in this class.
    m_isValid.setBinding([this, ad] {
        switch (m_currentStep.value()) {
        case BillboardCreateSteps::categoriesStep:
            return ad->bindableCategory().value().has_value();
        case BillboardCreateSteps::titleAndDescriptionStep:
            return m_texts.bindableIsValidTitle().value() && m_texts.bindableIsValidDescription().value() && ad->bindableCity().value().has_value();
        case BillboardCreateSteps::billboardTypeStep:
            return ad->bindableOfferType().value() != OfferType::unknown;
        case BillboardCreateSteps::attachPhotosStep:
            // Photos are optional here: an empty list passes, and so does exactly kMaxPhotos.
            return m_attachFiles.value().size() <= kMaxPhotos;
        case BillboardCreateSteps::coverPhotoStep:
            return m_coverPhoto.value().has_value();
        case BillboardCreateSteps::previewStep:
            return true;
        }
        // Reached only by a step value outside the enumerators.
        return false;
    });
}

BillboardCreateState::~BillboardCreateState() = default;

QCoro::Task<void> BillboardCreateState::initialize() {
    auto initializing = m_texts.initialize(QString(), QString());
    co_await std::move(initializing);
}

QCoro::Task<void> BillboardCreateState::dispose() {
    auto disposing = m_texts.dispose();
    co_await std::move(disposing);
    m_currentStep = BillboardCreateSteps::categoriesStep;
}

QList<PickedFile> BillboardCreateState::coverFirstAttachFiles() const {
    QList<PickedFile> out;
    const std::optional<PickedFile> cover = m_coverPhoto.value();
    if (cover)
        out << *cover;
    // The cover may also be among the picked photos, so its equal is skipped: cover B with photos
    // A, B, C gives B, A, C. A cover that is not in the list still comes first.
    for (const PickedFile& file : m_attachFiles.value())
        if (!cover || !(file == *cover))
            out << file;
    return out;
}

void BillboardCreateState::setTitleAndDescription() {
    m_billboard->setTitle(m_texts.titleText());
    m_billboard->setDescription(m_texts.descriptionText());
}

void BillboardCreateState::setBillboardCity(const City& city) {
    m_billboard->setCity(city);
    m_cityController->setText(city.cityName.value_or(QString()));
}

void BillboardCreateState::deletePhoto(const PickedFile& file) {
    QList<PickedFile> files = m_attachFiles.value();
    files.removeOne(file);
    m_attachFiles = files;
    // The cover goes with its photo; otherwise the cover step would stay complete and the deleted
    // photo would still be sent.
    if (m_coverPhoto.value() && *m_coverPhoto.value() == file)
        m_coverPhoto = std::nullopt;
}

QCoro::Task<void> BillboardCreateState::addPhotos(QList<PickedFile> files) {
    const QList<PickedFile> held = m_attachFiles.value();
    // The held count goes in so that the limit covers old and new photos together. Accepted ones
    // are put in front: C, B joined to a held A gives C, B, A.
    m_attachFiles = adform::admitPhotos(held.size(), files) + held;
    co_return;
}

QCoro::Task<std::optional<std::int64_t>> BillboardCreateState::createBillboard() {
    const Billboard& ad = *m_billboard;
    // Both early exits come before setLoading(true), so neither can leave the loading flag set.
    if (!ad.city() || !ad.category())
        co_return std::nullopt;
    BillboardsRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    if (!repository)
        co_return std::nullopt;
    setLoading(true);
    std::optional<BillboardCover> cover;
    if (m_coverPhoto.value())
        cover = BillboardCover(*m_coverPhoto.value());
    // The state may be destroyed while the request is suspended. The pointer then turns null, and
    // no member may be touched after the await until it is checked.
    QPointer<BillboardCreateState> self(this);
    auto creating = repository->createBillboard(ad.category(), ad.city(), cover, ad.description(), m_attachFiles.value(),
                                                ad.offerType(), ad.title());
    const LoadResult<BillboardPtr> result = co_await std::move(creating);
    if (!self)
        co_return std::nullopt;
    // The id is part of the condition because it is dereferenced below; a success without an ad or
    // an id takes the failure path.
    if (result.isSuccess() && result.data && *result.data && (*result.data)->id()) {
        qCDebug(lcCreate) << "<<< Объявление отправленно";
        setLoading(false);
        if (BillboardsMyState* own = m_c.own ? m_c.own() : nullptr)
            spawn(own, own->refresh(), "BillboardCreateState: the own ads' refresh");
        // The ad already exists at this point, so a failed photo or cover is only reported and the
        // result stays a success.
        for (const BaseResponseError& error : result.errors)
            postFileFailure(QStringLiteral("Упс, что-то пошло не так"), error.message);
        const std::int64_t id = *(*result.data)->id();
        Q_EMIT created(id);
        co_return id;
    }
    if (result.noConnection) {
        // The retry's return value reaches no caller, which is why created() also announces the
        // ad. The inner coroutine lambda is handed over uncalled: its captures live in the
        // closure, not in the coroutine's frame.
        finish(result, [self] {
            if (self)
                spawn(self, [self]() -> QCoro::Task<void> {
                    auto again = self->createBillboard();
                    co_await std::move(again);
                }, "BillboardCreateState::createBillboard retry");
        });
    } else {
        postFileFailure(QStringLiteral("Не удалось создать объявление"), result.errorMessage());
    }
    setLoading(false);
    co_return std::nullopt;
}

} // namespace zanth::billboards

/*
 * Keeps the title and description of an ad's form together with their validity, and sifts the
 * photos picked for it. Each field's text flows through a binding into a mirror property and from
 * there, with the ready flag, into an observable validity; that chain is live only between
 * initialize() and dispose(). The photo functions hold no state: admitPhotos() returns what may
 * join the ad and reports refusals over the event bus.
 */
#include "redaction.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace zanth::billboards {

BillboardTextFields::BillboardTextFields() {
    m_isValidTitle.setBinding([this] {
        return m_ready.value() && adform::validLength(m_titleText.value(), adform::kTitleMin, adform::kTitleMax);
    });
    m_isValidDescription.setBinding([this] {
        return m_ready.value() &&
               adform::validLength(m_descriptionText.value(), adform::kDescriptionMin, adform::kDescriptionMax);
    });
}

// Defaulted here because the header only forward-declares the field state, and unique_ptr needs
// the complete type to delete it.
BillboardTextFields::~BillboardTextFields() = default;

QString BillboardTextFields::titleText() const { return m_title ? m_title->text() : QString(); }
QString BillboardTextFields::descriptionText() const { return m_description ? m_description->text() : QString(); }

QCoro::Task<void> BillboardTextFields::initialize(QString title, QString description) {
    m_title = std::make_unique<ZanthTextFieldStateLocal>();
    m_description = std::make_unique<ZanthTextFieldStateLocal>();
    auto titling = m_title->initialize(title);
    co_await std::move(titling);
    auto describing = m_description->initialize(description);
    co_await std::move(describing);
    // The bindings capture raw pointers to the two fields, so they must be dropped before either
    // field is replaced; dispose() does that.
    ZanthTextFieldStateLocal* titleField = m_title.get();
    ZanthTextFieldStateLocal* descriptionField = m_description.get();
    m_titleText.setBinding([titleField] { return titleField->bindableText().value(); });
    m_descriptionText.setBinding([descriptionField] { return descriptionField->bindableText().value(); });
    // Raised last: until both texts are bound, validity stays false whatever they hold.
    m_ready = true;
}

QCoro::Task<void> BillboardTextFields::dispose() {
    m_ready = false;
    // Setting a plain value removes the binding, so the mirrors stop reading the fields before
    // these are disposed of.
    m_titleText.setValue(QString());
    m_descriptionText.setValue(QString());
    if (m_title) {
        auto disposing = m_title->dispose();
        co_await std::move(disposing);
    }
    if (m_description) {
        auto disposing = m_description->dispose();
        co_await std::move(disposing);
    }
}

namespace adform {

namespace {
Q_LOGGING_CATEGORY(lcForm, "lumo.billboards.form")
}

// Trimming serves only the blank test; surrounding spaces count towards the length. Two spaces and
// "abc" make 5 units and pass the title's minimum, while five spaces fail.
bool validLength(const QString& text, int min, int max) {
    return !text.trimmed().isEmpty() && text.size() >= min && text.size() <= max;
}

void postFileFailure(const QString& title, const QString& text) {
    EventBus::instance().post(StorageFileException{title, text});
}

QList<PickedFile> admitPhotos(qsizetype held, const QList<PickedFile>& picked) {
    // The whole pick is counted before any file is checked: 8 held and 4 picked make 12, so the
    // dialog is posted, yet the loop still takes the first two files that fit.
    if (held + picked.size() > kMaxPhotos)
        postFileFailure(QStringLiteral("Превышен лимит при выборе фото"),
                        QStringLiteral("В одном объявлении нельзя отправить более 10 фото."));
    QList<PickedFile> accepted;
    bool rejected = false;
    for (const PickedFile& file : picked) {
        // Files past the limit are skipped unchecked, so they do not set off the format's dialog
        // as well.
        if (held + accepted.size() >= kMaxPhotos)
            continue;
        const qsizetype dot = file.path.lastIndexOf(QLatin1Char('.'));
        const QString extension = (dot < 0 ? file.path : file.path.mid(dot + 1)).toLower();
        // A length that cannot be read counts as nothing: the upload then says what went wrong.
        const QFileInfo info(file.path);
        const qint64 bytes = info.exists() ? info.size() : 0;
        qCDebug(lcForm) << "a picked photo:" << extension << bytes << "bytes";
        if (bytes > kMaxPhotoBytes) {
            rejected = true;
            continue;
        }
        if (extension == QLatin1String("png") || extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
            accepted.prepend(file);
        else
            rejected = true;
    }
    if (rejected)
        postFileFailure(QStringLiteral("Не удалось добавить некоторые фотографии"),
                        QStringLiteral("Пожалуйста, выберите фотографии в доступном для загрузки формате: PNG, JPG, JPEG. "
                                       "Размер одной фотографии – не более 5 Мб"));
    return accepted;
}

} // namespace adform

} // namespace zanth::billboards

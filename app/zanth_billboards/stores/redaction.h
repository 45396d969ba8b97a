#pragma once

#include "zanth_billboards/models/billboard.h"
#include "zanth_common/models/files/picked_file.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>

#include <memory>

namespace zanth {
class TextEditingController;
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::billboards {

// What an ad's form offers the city field that both the creation and the editing share.
class Redaction {
public:
    virtual ~Redaction() = default;
    virtual TextEditingController& cityController() const = 0;
    // Sets the ad's city and shows its name in the field, the empty text for a city without one.
    virtual void setBillboardCity(const City& city) = 0;
};

// An ad's title and text as they are typed, and whether each keeps to its length. Not to be
// moved: its validity follows its own fields.
class BillboardTextFields {
public:
    BillboardTextFields();
    ~BillboardTextFields();
    BillboardTextFields(const BillboardTextFields&) = delete;
    BillboardTextFields& operator=(const BillboardTextFields&) = delete;

    QCoro::Task<void> initialize(QString title, QString description);
    QCoro::Task<void> dispose();
    // Null before initialize().
    ZanthTextFieldStateLocal* title() const { return m_title.get(); }
    ZanthTextFieldStateLocal* description() const { return m_description.get(); }
    // The empty text before initialize().
    QString titleText() const;
    QString descriptionText() const;
    bool isValidTitle() const { return m_isValidTitle.value(); }
    bool isValidDescription() const { return m_isValidDescription.value(); }
    QBindable<bool> bindableIsValidTitle() { return &m_isValidTitle; }
    QBindable<bool> bindableIsValidDescription() { return &m_isValidDescription; }

private:
    std::unique_ptr<ZanthTextFieldStateLocal> m_title;
    std::unique_ptr<ZanthTextFieldStateLocal> m_description;
    QProperty<QString> m_titleText;
    QProperty<QString> m_descriptionText;
    QProperty<bool> m_ready{false};
    QProperty<bool> m_isValidTitle;
    QProperty<bool> m_isValidDescription;
};

namespace adform {

inline constexpr int kMaxPhotos = 10;
inline constexpr qint64 kMaxPhotoBytes = 5 * 1024 * 1024;
inline constexpr int kTitleMin = 5;
inline constexpr int kTitleMax = 100;
inline constexpr int kDescriptionMin = 10;
inline constexpr int kDescriptionMax = 1000;

// A title or description of `min` to `max` UTF-16 code units that is not blank.
bool validLength(const QString& text, int min, int max);

// The picked photos that may join `held` photos already on the ad, in the order they go in
// front of them (each to the front: of one pick the last first). Over the count the limit's
// dialog is posted; a file too large or of another format is let go, and the format's dialog
// is posted once for all of them.
QList<PickedFile> admitPhotos(qsizetype held, const QList<PickedFile>& picked);

// Posts a failure about the ad's files as its dialog.
void postFileFailure(const QString& title, const QString& text);

} // namespace adform

} // namespace zanth::billboards

#pragma once

#include "zanth_billboards/models/billboard.h"
#include "zanth_common/models/files/picked_file.h"

#include <QList>
#include <QString>

namespace zanth {
class TextEditingController;
}

namespace zanth::billboards {

// What an ad's form offers the city field that both the creation and the editing share.
class Redaction {
public:
    virtual ~Redaction() = default;
    virtual TextEditingController& cityController() const = 0;
    // Sets the ad's city and shows its name in the field, the empty text for a city without one.
    virtual void setBillboardCity(const City& city) = 0;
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

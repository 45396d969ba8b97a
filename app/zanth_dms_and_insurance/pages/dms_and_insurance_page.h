#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_dms_and_insurance/models/dms_models.h"

#include <QWidget>

#include <functional>

namespace zanth {
class ZanthMenuListTile;
}

namespace zanth::dms {

// The kinds of personal insurance, one row each; the marketplace demo user sees the medical and
// the travel policy only.
class DmsAndInsurancePage : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        bool marketPlaceUser = false;
        std::function<void(DmsAndInsuranceType)> openDetail;
    };

    DmsAndInsurancePage(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    static QList<DmsAndInsuranceType> shownKinds(bool marketPlaceUser);
    const QList<ZanthMenuListTile*>& rows() const { return m_rows; }

private:
    QList<ZanthMenuListTile*> m_rows;
};

} // namespace zanth::dms

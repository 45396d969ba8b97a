#pragma once

#include "zanth_dms_and_insurance/models/dms_models.h"

#include <QObject>

namespace zanth::dms {

// The detail page's own store: the kind it shows, for the page's parts to choose their content.
class DmsAndInsuranceState : public QObject {
    Q_OBJECT
public:
    explicit DmsAndInsuranceState(DmsAndInsuranceType type, QObject* parent = nullptr)
        : QObject(parent), m_type(type) {}
    DmsAndInsuranceType type() const { return m_type; }

private:
    DmsAndInsuranceType m_type;
};

} // namespace zanth::dms

#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_material_aid/models/cms_material_aid.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::material_aid {

class CmsMaterialAidRepository;

// The repository while the session has one; null: none, and a load fails.
using MaterialAidRepositoryLookup = std::function<CmsMaterialAidRepository*()>;

// The material aid page's own store: the first item of the information, loaded at each opening.
class MaterialAidState : public NetworkState {
    Q_OBJECT
public:
    explicit MaterialAidState(MaterialAidRepositoryLookup repository, QObject* parent = nullptr);
    ~MaterialAidState() override;

    std::optional<CmsMaterialAidContent> materialAidContent() const { return m_content.value(); }
    QBindable<std::optional<CmsMaterialAidContent>> bindableMaterialAidContent() { return &m_content; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadContent();
    // Drops the guard and what is shown, then loads again.
    QCoro::Task<void> refresh();
    void dispose();

    QString toString() const;

private:
    MaterialAidRepositoryLookup m_repository;
    Lifetime m_lifetime;
    QProperty<std::optional<CmsMaterialAidContent>> m_content;
};

} // namespace zanth::material_aid

#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_sport/models/cms_sport.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::sport {

class CmsSportRepository;

// The repository while the session has one; null: none, and a load fails.
using SportRepositoryLookup = std::function<CmsSportRepository*()>;

// The sport page's own store: the newest text, loaded at each opening.
class CmsSportState : public NetworkState {
    Q_OBJECT
public:
    explicit CmsSportState(SportRepositoryLookup repository, QObject* parent = nullptr);
    ~CmsSportState() override;

    const std::optional<CmsSport>& sportContent() const { return m_content.value(); }
    QBindable<std::optional<CmsSport>> bindableSportContent() { return &m_content; }

    // Nothing while a load runs.
    QCoro::Task<void> loadContent();
    // Drops the guard and the text, then loads again.
    QCoro::Task<void> refresh();
    QCoro::Task<void> initialize();

    QString toString() const;

private:
    SportRepositoryLookup m_repository;
    Lifetime m_lifetime;
    QProperty<std::optional<CmsSport>> m_content;
};

} // namespace zanth::sport

#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_information/models/cms_instruction.h"
#include "zanth_information/stores/instructions_state.h"

#include <QCoroTask>
#include <QProperty>

#include <optional>

namespace zanth::information {

// The reader's one instruction: the listed one of its id, else fetched by it.
class InstructionPageStateLocal : public QObject {
    Q_OBJECT
public:
    InstructionPageStateLocal(std::int64_t id, InstructionsState* list, InstructionsRepositoryLookup repository,
                              QObject* parent = nullptr);
    ~InstructionPageStateLocal() override;

    std::int64_t id() const { return m_id; }
    const std::optional<CmsInstruction>& instruction() const { return m_instruction.value(); }
    QBindable<std::optional<CmsInstruction>> bindableInstruction() { return &m_instruction; }
    NetworkState& fetchingInstruction() { return m_fetching; }
    bool isInitialized() const { return m_initialized.value(); }

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadInstruction();
    void dispose() { m_lifetime.end(); }

    // The old-style picture, else the stored header's address; none without either.
    static std::optional<QString> imageUrl(const CmsInstruction& instruction, const QString& storageBase);

private:
    std::int64_t m_id;
    InstructionsState* m_list;
    InstructionsRepositoryLookup m_repository;
    Lifetime m_lifetime;
    NetworkState m_fetching;
    QProperty<std::optional<CmsInstruction>> m_instruction;
    QProperty<bool> m_initialized{false};
};

} // namespace zanth::information

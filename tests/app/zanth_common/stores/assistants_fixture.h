/*
 * Builds an AssistantsState from the caller's settings and repository and runs its initialize() to
 * the end before handing it out, so tests start from an initialized store.
 */
#pragma once

// The assistants store over a repository, with a picker of its own that counts its resets.

#include "common/run_sync.h"
#include "zanth_common/services/repositories/assistants_repository.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/components/users_picker_state_local.h"

#include <memory>

namespace testing_support {

inline std::unique_ptr<zanth::AssistantsState> makeAssistantsState(zanth::Settings& settings,
                                                                   zanth::AssistantsRepository& repository,
                                                                   int* pickerResets = nullptr) {
    using namespace zanth;
    AssistantsState::Collaborators c;
    // Settings and repository are passed as plain pointers and stay the caller's; both must
    // outlive the store.
    c.settings = &settings;
    c.repository = &repository;
    c.makePicker = [](AssistantsState::ConfirmPicked confirm) {
        return std::make_shared<UsersPickerStateLocal>(nullptr, std::move(confirm), false);
    };
    // The counter is captured as a pointer, so it must outlive the store too; with null the picker
    // is still reset, only uncounted.
    c.resetPicker = [pickerResets](UsersPickerStateLocal& picker) {
        if (pickerResets)
            ++*pickerResets;
        picker.reset();
    };
    auto state = std::make_unique<AssistantsState>(std::move(c));
    runSync(state->initialize());
    return state;
}

} // namespace testing_support

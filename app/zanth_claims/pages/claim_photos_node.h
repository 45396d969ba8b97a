#pragma once

#include "zanth_claims/pages/claims_pages_context.h"

namespace zanth {
class AttachFilesNode;
class AttachFilesState;
} // namespace zanth

namespace zanth::claims {

// The photos of a claim or an answer: the inline "Добавить фото" button with the camera, photos
// only, and the line naming the limits of the store.
AttachFilesNode* claimPhotosNode(const ClaimsPagesContext& context, AttachFilesState& state);

} // namespace zanth::claims

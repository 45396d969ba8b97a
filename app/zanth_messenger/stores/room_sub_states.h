#pragma once

#include "reactions_state.h"
#include "room_attached/room_attached_contents_state.h"

#pragma once

namespace zanth::calendar {

// The booking of meeting rooms: registered beside the calendar's client, with no calls yet.
class DazezRoomBookingRepository {};

} // namespace zanth::calendar

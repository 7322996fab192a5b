#pragma once

#include <QtGlobal>

#include <algorithm>

// The gust step of the 60-second timer: its handler when the main window has one, else the
// same step here (the ring moves one place towards the oldest, the minute's highest gust takes
// the newest place and is cleared).
template <typename Form>
void MinuteTick(Form& form)
{
    if constexpr (requires { form.minutencountTimer(); }) {
        form.minutencountTimer();
    } else {
        std::rotate(form.MinuteGustRing.begin(), form.MinuteGustRing.begin() + 1, form.MinuteGustRing.end());
        form.MinuteGustRing[4] = quint8(form.Data.Wind.MinuteMax);
        form.Data.Wind.MinuteMax = 0;
    }
}

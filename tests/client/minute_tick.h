#pragma once

#include "platform/error_guard.h"

// A tick of the 60-second timer: the minute's highest gust moves into the ring (and the rest
// of the minute's steps run as the timer runs them, their boxes shown once the tick is done).
template <typename Form>
void MinuteTick(Form& form)
{
    platform::RunUnattended([&form] { form.minutencountTimer(); });
}

#pragma once

// A tick of the 60-second timer: the minute's highest gust moves into the ring (and the rest
// of the minute's steps run as the timer would run them).
template <typename Form>
void MinuteTick(Form& form)
{
    form.minutencountTimer();
}

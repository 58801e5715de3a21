#pragma once

// Kept free of Qt so the Windows side builds on its own.

#include <chrono>

// Time since the machine started, the time it spent suspended or hibernating included, so that
// time away from the window counts a sleep of the machine too. Changes of the wall clock do not
// move it.
std::chrono::nanoseconds timeSinceBoot();

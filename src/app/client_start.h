#pragma once

#include <QQmlApplicationEngine>

#include <chrono>
#include <memory>

class ProviderContainer;

// Everything the program does before the event loop: settings, style, the root window over the
// container. Nothing when the root window did not load. The start-up probe runs the same steps.
std::unique_ptr<QQmlApplicationEngine> startClient(ProviderContainer &container);

// After the event loop: the session's last activity goes to the secure store, waiting at most
// `bound` for it, so the next start measures the idle time from the last press, not the close.
void finishClient(ProviderContainer &container, std::chrono::milliseconds bound = std::chrono::seconds(3));

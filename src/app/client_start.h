#pragma once

#include <QQmlApplicationEngine>

#include <memory>

class ProviderContainer;

// Everything the program does before the event loop: settings, style, the root window over the
// container. Nothing when the root window did not load. The start-up probe runs the same steps.
std::unique_ptr<QQmlApplicationEngine> startClient(ProviderContainer &container);

#pragma once

#include <QString>

#include <stdexcept>

// Platform services the sign-in page does not draw (sound and voice, the camera, Bluetooth,
// serial and system printers) live in libraries of their own, loaded the first time one is used,
// so that start-up maps only the libraries the first page needs. A static build links them in.
namespace service_plugin {

// A plugin that is not there or lacks what was asked of it; the message says which and why.
struct Unavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The function `symbol` of the plugin `name` (its file is libNAME.so beside this library).
// Raises Unavailable when the plugin cannot be loaded or does not have it.
void *function(const char *name, const char *symbol);

template <class F> F *function(const char *name, const char *symbol) { return reinterpret_cast<F *>(function(name, symbol)); }

}  // namespace service_plugin

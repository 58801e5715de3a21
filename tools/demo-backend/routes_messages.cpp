#include "demo.h"

namespace {

DemoRoutes routes("messages", [](Demo &demo) {
  demo.server.Get("/api/messages/unread-count", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    int count = 0;
    for (const auto &m : demo.list("messages"))
      if (text(m, "recipientId") == text(*user, "id") && !m.contains("readAt")) ++count;
    ok(res, {{"count", count}});
  });
});

}  // namespace

/*
 * Runs the demo's chat: text, photo and voice messages between users, with a few staff members who
 * answer by script. A message is built by stored() and added by keep(), which also queues a
 * scripted reply in the state behind chat(). No timer delivers the replies: the handlers for the
 * unread count, the contacts and a conversation first call deliverDueReplies, so a reply appears
 * with the first such request after it falls due. mayChat decides both who is listed as a contact
 * and who can be written to. The handlers hold demo.lock, which guards the chat state as well.
 */
#include "demo.h"

#include <algorithm>
#include <chrono>

namespace {

// Staff who answer by themselves, so a conversation gets replies while it is open: the reply
// comes a few seconds after a message, with "typing…" shown meanwhile.
constexpr const char *kAnswering[] = {"st-06", "st-01"};
// Until this time has passed, isTyping reports the answering person as typing.
constexpr int kReplyAfterSeconds = 6;
// Somebody is typing for this long after their last signal.
constexpr int kTypingSeconds = 4;

// from is the staff member who will answer and to is the user who wrote, the reverse of the
// message that caused it. The steady clock keeps the delay right even if the system time is
// changed.
struct PendingReply {
  std::string from, to;
  std::chrono::steady_clock::time_point due;
};

// Lives in memory only, so waiting replies and typing signals are lost on a restart. It has no
// lock of its own: touch it only while holding demo.lock. Typing entries are overwritten rather
// than removed, and their age decides whether they count.
struct ChatState {
  std::vector<PendingReply> replies;
  std::map<std::pair<std::string, std::string>, std::chrono::steady_clock::time_point> typing;  // (who, to whom)
  int replyCount = 0;
};

// The static is built on first use and shared by all handlers.
ChatState &chat() {
  static ChatState s;
  return s;
}

bool answersByItself(const std::string &id) {
  return std::any_of(std::begin(kAnswering), std::end(kAnswering), [&](const char *a) { return id == a; });
}

// Turns each reply that is due into a normal message, dated at delivery and not at its due time.
// Call it before taking references into the message list, because push_back may move the elements.
void deliverDueReplies(Demo &demo) {
  static const char *texts[] = {"Noted, thanks.", "OK, I will check and come back to you.", "Received 👍", "Yes, that works for us."};
  auto &pending = chat().replies;
  const auto now = std::chrono::steady_clock::now();
  for (auto it = pending.begin(); it != pending.end();) {
    if (it->due > now) {
      ++it;
      continue;
    }
    Json m = Json::object();
    m["id"] = demo.newId("msg");
    m["senderId"] = it->from;
    m["recipientId"] = it->to;
    // The count runs on across all conversations, so the four texts take turns: counts 0 to 3 use
    // each once, and count 4 starts again with the first.
    m["body"] = texts[chat().replyCount++ % 4];
    m["createdAt"] = demo.nowIso();
    demo.list("messages").push_back(m);
    // erase returns the next entry, so the iterator is advanced only in the branch that keeps an
    // entry.
    it = pending.erase(it);
  }
}

// Two things count as typing: a scripted reply that is not yet due, and a signal from the person
// less than four seconds old. A signal aged 3 seconds counts, one aged exactly 4 does not.
bool isTyping(const std::string &who, const std::string &to) {
  const auto now = std::chrono::steady_clock::now();
  for (const auto &r : chat().replies)
    if (r.from == who && r.to == to && r.due > now) return true;
  // find is used rather than operator[], which would add an entry for each pair merely asked
  // about.
  auto it = chat().typing.find({who, to});
  return it != chat().typing.end() && now - it->second < std::chrono::seconds(kTypingSeconds);
}

// Who a user may chat with: their organization's staff and the shops; a shop sees the shops and
// the organizations' administrators and managers. Never the platform administrator.
bool mayChat(const Json &me, const Json &other) {
  // The order of the tests decides the result. A shop on the other side is accepted before the
  // role of me is narrowed down, so an agent may write to a shop although the shop's own contacts
  // include only administrators and managers.
  if (text(other, "id") == text(me, "id") || role(other) == "SUPER_ADMIN" || !other.value("isActive", true)) return false;
  if (role(me) == "SUPER_ADMIN") return false;
  if (role(other) == "COMPANY") return true;
  if (role(me) == "COMPANY") return hasRole(other, {"ADMIN", "MANAGER"});
  // Without the empty test, two users who both lack an organization would count as colleagues.
  return !text(me, "organizationId").empty() && text(me, "organizationId") == text(other, "organizationId");
}

// Matches both directions, which is how a conversation is found: messages carry no conversation
// id.
bool between(const Json &m, const std::string &a, const std::string &b) {
  const std::string s = text(m, "senderId"), r = text(m, "recipientId");
  return (s == a && r == b) || (s == b && r == a);
}

std::string branchNameOf(Demo &demo, const Json &user) {
  if (!text(user, "branchName").empty()) return text(user, "branchName");
  const Json *b = demo.branchById(text(user, "branchId"));
  return b ? text(*b, "name") : std::string();
}

// One pass over all messages finds both the latest one and the number of unread ones. Only
// messages sent to me can be unread.
Json contactOf(Demo &demo, const Json &me, const Json &other) {
  const std::string myId = text(me, "id"), id = text(other, "id");
  Json c = Json::object();
  c["id"] = id;
  c["name"] = text(other, "name");
  c["role"] = role(other);
  if (const std::string b = branchNameOf(demo, other); !b.empty()) c["branchName"] = b;
  const Json *last = nullptr;
  int unread = 0;
  for (const auto &m : demo.list("messages")) {
    if (!between(m, myId, id)) continue;
    // Times are compared in whole seconds, so >= lets the message stored later win when two share
    // a second.
    if (!last || parseIso(text(m, "createdAt")) >= parseIso(text(*last, "createdAt"))) last = &m;
    if (text(m, "recipientId") == myId && !m.contains("readAt")) ++unread;
  }
  if (last) {
    // Photo and voice messages are stored with an empty body, so they get a label instead of a
    // blank preview.
    std::string preview = text(*last, "body");
    if (preview.empty() && last->contains("imagePath")) preview = "📷 Photo";
    if (preview.empty() && last->contains("audioPath")) preview = "🎤 Voice message";
    c["lastMessage"] = preview;
    c["lastMessageAt"] = text(*last, "createdAt");
  }
  c["unreadCount"] = unread;
  return c;
}

// An unknown id and a person who may not be contacted get the same 404. On null the response is
// already filled in, and the caller must simply return.
Json *chatPartner(Demo &demo, const Json &me, const std::string &id, httplib::Response &res) {
  Json *other = demo.userById(id);
  if (!other || !mayChat(me, *other)) {
    fail(res, 404, "This contact is not available");
    return nullptr;
  }
  return other;
}

// Builds the fields shared by all kinds of message but does not add it to the list; keep() does
// that once the caller has filled in the content.
Json stored(Demo &demo, const Json &me, const std::string &to) {
  Json m = Json::object();
  m["id"] = demo.newId("msg");
  m["senderId"] = text(me, "id");
  m["recipientId"] = to;
  m["body"] = "";
  m["createdAt"] = demo.nowIso();
  return m;
}

// Text, photos and voice messages all end here, so each can draw a scripted reply. Three quick
// messages queue three replies.
void keep(Demo &demo, const Json &m, httplib::Response &res) {
  demo.list("messages").push_back(m);
  const std::string to = text(m, "recipientId");
  if (answersByItself(to))
    chat().replies.push_back({to, text(m, "senderId"), std::chrono::steady_clock::now() + std::chrono::seconds(kReplyAfterSeconds)});
  ok(res, m);
}

// httplib takes the first route that matches, so the fixed GET paths must be registered before the
// one at the end that accepts any single name, or "contacts" would be read as a user id.
DemoRoutes messagesRoutes("messages", [](Demo &demo) {
  demo.server.Get("/api/messages/unread-count", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    deliverDueReplies(demo);
    int count = 0;
    for (const auto &m : demo.list("messages"))
      if (text(m, "recipientId") == text(*user, "id") && !m.contains("readAt")) ++count;
    ok(res, {{"count", count}});
  });

  demo.server.Get("/api/messages/contacts", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    deliverDueReplies(demo);
    std::vector<Json> out;
    for (const auto &u : demo.list("users"))
      if (mayChat(*user, u)) out.push_back(contactOf(demo, *user, u));
    // the latest conversations first, then by name
    std::stable_sort(out.begin(), out.end(), [](const Json &a, const Json &b) {
      const std::time_t ta = parseIso(text(a, "lastMessageAt")), tb = parseIso(text(b, "lastMessageAt"));
      if (ta != tb) return ta > tb;
      return text(a, "name") < text(b, "name");
    });
    ok(res, out);
  });

  demo.server.Post("/api/messages", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    const Json in = body(req);
    const std::string to = text(in, "recipientId"), text_ = trim(text(in, "body"));
    if (text_.empty()) return fail(res, 400, "Message cannot be empty");
    // The limit counts bytes, not characters: in UTF-8, 4000 bytes hold only 2000 two-byte
    // letters.
    if (text_.size() > 4000) return fail(res, 400, "Message is too long");
    if (!chatPartner(demo, *user, to, res)) return;
    Json m = stored(demo, *user, to);
    m["body"] = text_;
    keep(demo, m, res);
  });

  demo.server.Post("/api/messages/image", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    const std::string to = formField(req, "recipientId");
    // The partner is checked before the image is stored, so a refused message leaves no file
    // behind.
    if (!chatPartner(demo, *user, to, res)) return;
    if (!req.has_file("image")) return fail(res, 400, "No image was sent");
    const std::string name = storeImage(demo, "chat", req.get_file_value("image"), "img");
    if (name.empty()) return fail(res, 400, "Please send a PNG, JPEG, GIF or WebP image up to 5 MB");
    Json m = stored(demo, *user, to);
    m["imagePath"] = "chat/" + name;
    keep(demo, m, res);
  });

  demo.server.Post("/api/messages/audio", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    const std::string to = formField(req, "recipientId");
    if (!chatPartner(demo, *user, to, res)) return;
    // Form fields arrive as text; wrapping the value in a Json object lets number() read it as it
    // does a body field.
    const Json fields = {{"d", formField(req, "durationSeconds")}};
    const auto seconds = number(fields, "d");
    if (!seconds || *seconds < 1 || *seconds > 45) return fail(res, 400, "A voice message lasts 1 to 45 seconds");
    if (!req.has_file("audio")) return fail(res, 400, "No recording was sent");
    const auto &file = req.get_file_value("audio");
    if (file.content.empty() || file.content.size() > 5 * 1024 * 1024) return fail(res, 400, "The recording could not be read");
    const std::string name = demo.newId("voice") + ".m4a";
    // The recording is held in memory under the same path that goes into audioPath. The name comes
    // from newId, not from the client, so recordings do not overwrite each other.
    demo.uploads["chat/" + name] = file.content;
    Json m = stored(demo, *user, to);
    m["audioPath"] = "chat/" + name;
    // The fraction is cut off: 12.7 seconds is stored as 12.
    m["audioDuration"] = static_cast<int>(*seconds);
    keep(demo, m, res);
  });

  demo.server.Put(R"(/api/messages/edit/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    Json *m = findById(demo.list("messages"), req.matches[1]);
    if (!m || text(*m, "senderId") != text(*user, "id")) return fail(res, 404, "Message not found");
    // createdAt stays untouched by an edit, so the message keeps its place in the conversation.
    if (m->contains("imagePath") || m->contains("audioPath")) return fail(res, 400, "Only text messages can be edited");
    const std::string text_ = trim(text(body(req), "body"));
    if (text_.empty()) return fail(res, 400, "Message cannot be empty");
    (*m)["body"] = text_;
    (*m)["editedAt"] = demo.nowIso();
    ok(res, *m);
  });

  demo.server.Put(R"(/api/messages/([^/]+)/read)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    // The path names the other person, not a message: everything unread from them is marked at
    // once. Messages already read keep their first readAt.
    const std::string other = req.matches[1], me = text(*user, "id");
    for (auto &m : demo.list("messages"))
      if (text(m, "senderId") == other && text(m, "recipientId") == me && !m.contains("readAt")) m["readAt"] = demo.nowIso();
    ok(res, nullptr, "Marked as read");
  });

  demo.server.Post(R"(/api/messages/([^/]+)/typing)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    chat().typing[{text(*user, "id"), req.matches[1]}] = std::chrono::steady_clock::now();
    ok(res, nullptr);
  });

  demo.server.Get(R"(/api/messages/([^/]+)/typing)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    const std::string other = req.matches[1];
    // Lilian Tabu Jada (Yei) is forever writing something
    const bool always = other == "st-12";
    // The pair is turned round compared with the signal above: there the caller is the one typing,
    // here it is the other person.
    ok(res, {{"typing", always || isTyping(other, text(*user, "id"))}});
  });

  demo.server.Get(R"(/api/messages/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    deliverDueReplies(demo);
    const std::string other = req.matches[1];
    if (!chatPartner(demo, *user, other, res)) return;
    std::vector<Json> out;
    for (const auto &m : demo.list("messages"))
      if (between(m, text(*user, "id"), other)) out.push_back(m);
    // The stable sort keeps messages from the same second in the order they were stored.
    std::stable_sort(out.begin(), out.end(),
                     [](const Json &a, const Json &b) { return parseIso(text(a, "createdAt")) < parseIso(text(b, "createdAt")); });
    ok(res, out);
  });
});

}  // namespace

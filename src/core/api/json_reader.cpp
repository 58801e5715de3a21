#include "core/api/json_reader.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Object = Json::object_t;

// The object's own operator[] looks a key up: its place is reached through the vector under it.
const std::string &keyAt(const Object &object, std::size_t at) { return (object.begin() + std::ptrdiff_t(at))->first; }

// The places of one open object's keys, by their hash: open addressing, grown at half full. A slot
// keeps its key's hash beside its place (plus one: a zero slot is free, so a new table comes as
// untouched zero pages), and a probe reads the key itself, far off in a large object, only when
// the hashes agree.
class KeyIndex {
public:
  // The place of the key just appended at `last`, or of an earlier one equal to it.
  std::size_t placeOf(const Object &object, std::size_t last) {
    if (2 * (last + 1) > m_size) grow(object, last);
    return insert(object, last, hashOf(object, last));
  }

private:
  struct Slot {
    std::uint32_t placePlusOne;
    std::uint32_t hash;
  };
  struct Free {
    void operator()(Slot *s) const { std::free(s); }
  };

  static std::uint32_t hashOf(const Object &object, std::size_t at) {
    const std::size_t h = std::hash<std::string_view>{}(keyAt(object, at));
    return std::uint32_t(h ^ (h >> 32));
  }

  std::size_t insert(const Object &object, std::size_t at, std::uint32_t hash) {
    const std::size_t mask = m_size - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
      Slot &slot = m_slots[s];
      if (slot.placePlusOne == 0) {
        slot = {std::uint32_t(at + 1), hash};
        return at;
      }
      if (slot.hash == hash && keyAt(object, slot.placePlusOne - 1) == keyAt(object, at)) return slot.placePlusOne - 1;
    }
  }

  void grow(const Object &object, std::size_t below) {
    std::size_t size = 64;
    while (size < 2 * (below + 1) + 2) size *= 2;
    std::unique_ptr<Slot[], Free> old(
        std::exchange(m_slots, std::unique_ptr<Slot[], Free>(static_cast<Slot *>(std::calloc(size, sizeof(Slot))))));
    if (!m_slots) throw std::bad_alloc();
    const std::size_t oldSize = std::exchange(m_size, size);
    if (!old) {
      for (std::size_t k = 0; k < below; ++k) insert(object, k, hashOf(object, k));
      return;
    }
    // the keys are all different: each goes to the first free slot from its hash
    const std::size_t mask = size - 1;
    for (std::size_t k = 0; k < oldSize; ++k) {
      if (old[k].placePlusOne == 0) continue;
      std::size_t s = old[k].hash & mask;
      while (m_slots[s].placePlusOne != 0) s = (s + 1) & mask;
      m_slots[s] = old[k];
    }
  }

  std::unique_ptr<Slot[], Free> m_slots;
  std::size_t m_size = 0;
};

// Builds the value as nlohmann's own DOM reader does, but for the repeated-key check.
class Builder {
public:
  explicit Builder(Json &root) : m_root(root) {}

  bool null() { return value(nullptr); }
  bool boolean(bool v) { return value(v); }
  bool number_integer(Json::number_integer_t v) { return value(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return value(v); }
  bool number_float(Json::number_float_t v, const std::string &) { return value(v); }
  bool string(std::string &v) { return value(std::move(v)); }
  bool binary(Json::binary_t &v) { return value(std::move(v)); }

  bool start_object(std::size_t) {
    m_open.push_back({place(Json::value_t::object), {}});
    return true;
  }
  bool key(std::string &k) {
    Open &top = m_open.back();
    auto &object = *top.value->get_ptr<Object *>();
    // a few keys are found quicker by looking than by hashing
    constexpr std::size_t hashedFrom = 16;
    if (object.size() < hashedFrom) {
      for (auto &[name, v] : object)
        if (name == k) {
          m_slot = &v;
          return true;
        }
      object.emplace_back(std::move(k), Json());
      m_slot = &object.back().second;
      return true;
    }
    object.emplace_back(std::move(k), Json());
    const std::size_t last = object.size() - 1;
    const std::size_t at = top.keys.placeOf(object, last);
    if (at != last) object.pop_back();
    m_slot = &(object.begin() + std::ptrdiff_t(at))->second;
    return true;
  }
  bool end_object() {
    m_open.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    m_open.push_back({place(Json::value_t::array), {}});
    return true;
  }
  bool end_array() {
    m_open.pop_back();
    return true;
  }
  template <typename Exception> bool parse_error(std::size_t, const std::string &, const Exception &) { return false; }

private:
  struct Open {
    Json *value;
    KeyIndex keys;
  };

  template <typename V> bool value(V &&v) {
    place(std::forward<V>(v));
    return true;
  }

  // An open array or object never moves: its parent grows only after it has closed.
  template <typename V> Json *place(V &&v) {
    if (m_open.empty()) {
      m_root = Json(std::forward<V>(v));
      return &m_root;
    }
    Json *parent = m_open.back().value;
    if (parent->is_array()) {
      auto &array = *parent->get_ptr<Json::array_t *>();
      array.emplace_back(std::forward<V>(v));
      return &array.back();
    }
    *m_slot = Json(std::forward<V>(v));
    return m_slot;
  }

  Json &m_root;
  std::vector<Open> m_open;
  Json *m_slot = nullptr;
};

}  // namespace

std::optional<Json> readJson(const char *begin, const char *end) {
  Json root;
  Builder builder(root);
  if (!Json::sax_parse(begin, end, &builder)) return std::nullopt;
  return root;
}

#include "json_reader.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace {

using Object = Json::object_t;

// The object's own operator[] looks a key up: its place is reached through the vector under it.
const std::string &keyAt(const Object &object, std::size_t at) { return (object.begin() + std::ptrdiff_t(at))->first; }

// The places of one open object's keys, by their hash: open addressing over indices, grown at half full.
class KeyIndex {
public:
  // The place of the key just appended at `last`, or of an earlier one equal to it.
  std::size_t placeOf(const Object &object, std::size_t last) {
    if (2 * (last + 1) > m_slots.size()) grow(object, last);
    return insert(object, last);
  }

private:
  static constexpr std::uint32_t empty = ~std::uint32_t(0);

  static std::size_t hashOf(const Object &object, std::size_t at) { return std::hash<std::string_view>{}(keyAt(object, at)); }

  std::size_t insert(const Object &object, std::size_t at) {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t s = hashOf(object, at) & mask;; s = (s + 1) & mask) {
      if (m_slots[s] == empty) {
        m_slots[s] = std::uint32_t(at);
        return at;
      }
      if (keyAt(object, m_slots[s]) == keyAt(object, at)) return m_slots[s];
    }
  }

  void grow(const Object &object, std::size_t below) {
    std::size_t size = 64;
    while (size < 4 * (below + 1)) size *= 2;
    m_slots.assign(size, empty);
    for (std::size_t k = 0; k < below; ++k) insert(object, k);
  }

  std::vector<std::uint32_t> m_slots;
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

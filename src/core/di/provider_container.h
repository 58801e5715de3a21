#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

class ProviderContainer;

class ProviderBase {
public:
  explicit ProviderBase(const char *name) : name(name) {}
  ProviderBase(const ProviderBase &) = delete;
  ProviderBase &operator=(const ProviderBase &) = delete;
  const char *const name;
};

// A named, lazily created service: one object per container, made on first read.
template <class T> class Provider : public ProviderBase {
public:
  using Factory = std::function<std::unique_ptr<T>(ProviderContainer &)>;
  Provider(const char *name, Factory create) : ProviderBase(name), create(std::move(create)) {}
  const Factory create;
};

// Owns every shared service of the run. Tests build their own and override entries with fakes.
class ProviderContainer : public QObject {
  Q_OBJECT
public:
  explicit ProviderContainer(QObject *parent = nullptr) : QObject(parent) {}
  ~ProviderContainer() override;

  template <class T> T &read(const Provider<T> &p) {
    if (auto it = m_entries.find(&p); it != m_entries.end()) return *static_cast<T *>(it->second.object);
    if (m_creating.count(&p)) throw std::logic_error(std::string("provider cycle at ") + p.name);
    m_creating.insert({&p, true});
    std::unique_ptr<T> made;
    try {
      if (auto ov = m_factories.find(&p); ov != m_factories.end())
        made = std::unique_ptr<T>(static_cast<T *>(ov->second(*this)));
      else
        made = p.create(*this);
    } catch (...) {
      m_creating.erase(&p);
      throw;
    }
    m_creating.erase(&p);
    T *raw = made.release();
    m_entries[&p] = Entry{raw, deleterFor<T>()};
    m_order.push_back(&p);
    return *raw;
  }

  // Replaces the entry with a ready object (tests; before the first read).
  template <class T> void override(const Provider<T> &p, std::unique_ptr<T> object) {
    drop(p, false);
    T *raw = object.release();
    m_entries[&p] = Entry{raw, deleterFor<T>()};
    m_order.push_back(&p);
  }
  // Replaces how the entry is made, also after an invalidate.
  template <class T> void overrideFactory(const Provider<T> &p, std::function<std::unique_ptr<T>(ProviderContainer &)> f) {
    m_factories[&p] = [f = std::move(f)](ProviderContainer &c) -> void * { return f(c).release(); };
  }

  bool exists(const ProviderBase &p) const { return m_entries.count(&p) != 0; }
  // The next read makes the object anew; the old one is deleted once the event loop turns.
  void invalidate(const ProviderBase &p) { drop(p, true); }

Q_SIGNALS:
  void invalidated(const QString &name);

private:
  struct Entry {
    void *object;
    void (*destroy)(void *);
  };
  template <class T> static void (*deleterFor())(void *) {
    return [](void *o) { delete static_cast<T *>(o); };
  }
  void drop(const ProviderBase &p, bool notify);

  std::map<const ProviderBase *, Entry> m_entries;
  std::map<const ProviderBase *, std::function<void *(ProviderContainer &)>> m_factories;
  std::map<const ProviderBase *, bool> m_creating;
  std::vector<const ProviderBase *> m_order;
};

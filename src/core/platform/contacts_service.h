#pragma once

#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

// One phone number of a contact: the number as written, and the name of its kind ("mobile",
// "work", or a custom one; empty when it has none).
struct ContactPhone {
  QString number;
  QString label;
};

struct PickedContact {
  QString displayName;
  QList<ContactPhone> phones;
};

// The machine's address book, to pick a phone number from.
class ContactsService {
public:
  virtual ~ContactsService() = default;
  // Whether the user lets the client read the contacts.
  virtual QCoro::Task<bool> requestReadPermission() = 0;
  // The system's contact picker: the contact chosen, or nothing when the user cancelled.
  virtual QCoro::Task<std::optional<PickedContact>> pickContact() = 0;
};

// The desktop has no address book the client may read: permission is never granted.
class DesktopContactsService : public ContactsService {
public:
  QCoro::Task<bool> requestReadPermission() override;
  QCoro::Task<std::optional<PickedContact>> pickContact() override;
};

extern const Provider<ContactsService> contactsServiceProvider;
